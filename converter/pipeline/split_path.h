#pragma once

#include <string>

namespace brasswing {

// Splits at the last '\\' or '/'. A separator at position 0 (or none) leaves
// the folder empty and the whole path as the file name.
void SplitPath(const std::string& path, std::string& folder, std::string& fileName);

}  // namespace brasswing
