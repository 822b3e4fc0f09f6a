#pragma once
// The program's own lines on standard error: "pelorinpr: text". A text may
// carry names (the scene's file, a viewpoint's description) that came from
// the scene or its folder, so it goes to the terminal as printable text only,
// its lines after the first indented: every line that starts with the
// program's name is one the program began.

#include <string>
#include <string_view>

namespace pelorinpr {

// The line as it is written, its line feed included.
std::string StandardErrorText(std::string_view text);
void TellOnStandardError(std::string_view text);

}  // namespace pelorinpr
