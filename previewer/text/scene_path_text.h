#pragma once
// The texts the previewer derives from a scene path.

#include <string>
#include <string_view>

namespace pelorinpr {

// The window title: the prefix, then the text after the later of the last '/'
// and the last '\\'. When that separator is the first character, or there is
// none, the whole path follows the prefix.
std::string TitleForScenePath(std::string_view path);

// The path without white space at its end, then at its start.
std::string TrimScenePath(std::string_view path);

}  // namespace pelorinpr
