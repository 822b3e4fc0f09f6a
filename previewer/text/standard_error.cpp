/*
 * Builds the program's line from printable text apart from writing it, so the text can be had
 * without output.
 */
#include "standard_error.h"

#include "printable_text.h"

#include <cstdio>

namespace pelorinpr {

std::string StandardErrorText(std::string_view text) {
    std::string line = "pelorinpr: ";
    for (const char c : player::PrintableText(text)) {
        line += c;
        // The text "a\nb" puts b on a second line, behind two spaces.
        if (c == '\n') line += "  ";
    }
    return line + "\n";
}

void TellOnStandardError(std::string_view text) {
    std::fputs(StandardErrorText(text).c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace pelorinpr
