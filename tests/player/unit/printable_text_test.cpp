// What reaches the terminal of text a scene prints.

#include "printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds raw scene output through PrintableText and compares what is left. Escape sequences vanish
// whole, whether ended by a letter, BEL or ESC backslash, and other controls go one by one, while
// newline, tab and valid UTF-8 pass through.
TEST(PrintableText, ControlsAndEscapeSequencesGoLinesTabsAndLettersStay) {
    const std::string nul("a\0b", 3);
    // U+FFFD in UTF-8, expected once per undecodable byte: the cut-off pair E6 97 gives two.
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        std::string printed;
        std::string shown;
    } cases[] = {
        {"plain line\n", "plain line\n"},
        {"tab\tkept\n", "tab\tkept\n"},
        {"caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x99\x82", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x99\x82"},
        {"\x1B[31;1mred\x1B[0m", "red"},
        {"\x1B[2J\x1B[H", ""},
        {"\x1B]0;a new title\x07" "after", "after"},
        {"\x1B]8;;http://example.org\x1B\\" "link", "link"},
        {"\x1B" "cx", "x"},
        {"end\x1B", "end"},
        {"over\rwrite\b\a", "overwrite"},
        {nul, "ab"},
        {"\x7F\xC2\x9B" "31m\xC2\x85x", "31mx"},
        {"\xFF\xFE", replacement + replacement},
        {"\xE0\x80\xAF", replacement + replacement + replacement},
        {"\xED\xA0\x80", replacement + replacement + replacement},
        {"cut \xE6\x97", "cut " + replacement + replacement},
    };
    for (const auto& c : cases) EXPECT_EQ(player::PrintableText(c.printed), c.shown) << c.printed;
}

}  // namespace
