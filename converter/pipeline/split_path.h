#pragma once

#include <string>

namespace brasswing {

// Splits at the last '/'. A separator at position 0 (or none) leaves the
// folder empty and the whole path as the file name. A backslash is a
// character of the name here like any other: `a\b.as` is a file of the
// working folder, not b.as in a folder `a`.
void SplitPath(const std::string& path, std::string& folder, std::string& fileName);

}  // namespace brasswing
