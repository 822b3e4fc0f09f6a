#pragma once
// Whether the class a source defines may be compiled natively.

#include <string>

namespace native {

// Throws Refusal unless `name` is an ASCII identifier, no keyword, not a name
// the compiler's libraries or the class's own code use (the file
// `takenNamesFile` lists the libraries' top-level names, one a line), and
// `sourcePath` is named after it as the converter names it (NAME.as, or a
// file name made NAME by the converter's rule for names that are no
// identifier).
void CheckClassName(const std::string& name, const std::string& sourcePath, const std::string& takenNamesFile);

}  // namespace native
