#pragma once
// Text a scene prints reaches the author's terminal. A scene is not trusted
// to drive that terminal: escape sequences and other control characters
// go, broken UTF-8 shows as U+FFFD, and lines and tabs stay.

#include <string>
#include <string_view>

namespace player {

std::string PrintableText(std::string_view text);

}  // namespace player
