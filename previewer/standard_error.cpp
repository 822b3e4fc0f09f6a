/*
 * Puts the program's name before the printable form of a text and writes both in one call.
 */
#include "standard_error.h"

#include "player/page/printable_text.h"

#include <cstdio>
#include <string>

namespace pelorinpr {

void TellOnStandardError(std::string_view text) {
    const std::string line = "pelorinpr: " + player::PrintableText(text) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace pelorinpr
