#pragma once
// The program's own lines on standard error: "pelorinpr: text". A text may
// carry names (the scene's file, a viewpoint's description) that came from
// the scene or its folder, so it goes to the terminal as printable text only.

#include <string_view>

namespace pelorinpr {

void TellOnStandardError(std::string_view text);

}  // namespace pelorinpr
