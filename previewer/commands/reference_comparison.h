#pragma once
// --compare: a screenshot held against the author's reference picture, so
// that scenes can stand under regression tests.

#include <string>

namespace pelorinpr {

// Where the picture of the differences goes: beside `out`, its ".png"
// made ".diff.png".
std::string DifferencePicturePath(const std::string& out);

// "" when `reference` can be compared with a screenshot written to `out`,
// else why not: it is no readable PNG, or the screenshot or its difference
// picture would overwrite it.
std::string ReferenceRefusal(const std::string& reference, const std::string& out);

// Compares the picture at `out` with `reference`, prints the difference in
// per cent of the pixels on standard output and writes the difference
// picture. The exit status: 0 when the difference is at most `tolerance`,
// else 1 (pictures of other sizes differ in full; the reason on standard error).
int CompareWithReference(const std::string& out, const std::string& reference, double tolerance);

}  // namespace pelorinpr
