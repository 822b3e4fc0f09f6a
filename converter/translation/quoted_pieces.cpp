/*
 * Pulls the double-quoted pieces out of a value and writes them with commas between; each search
 * resumes after the last closing quote, so pieces cannot overlap.
 */
#include "converter/translation/quoted_pieces.h"

#include "converter/translation/as3_literal.h"

namespace brasswing {
namespace {

// Position of the piece's closing quote, or npos when it never closes.
std::size_t FindClosingQuote(std::string_view value, std::size_t open) {
    for (std::size_t i = open + 1; i < value.size(); ++i) {
        if (value[i] == '\\') {
            // Skips the escaped character, so \" does not close the piece; a backslash at the very
            // end runs past the value and gives npos.
            ++i;
        } else if (value[i] == '"') {
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

void PutJoinedPieces(FileSink& out, std::string_view value) {
    bool first = true;
    for (std::size_t open = value.find('"'); open != std::string_view::npos;) {
        const std::size_t close = FindClosingQuote(value, open);
        if (close == std::string_view::npos) return;
        if (!first) out.Put(',');
        first = false;
        PutDoubleQuoted(out, value.substr(open, close - open + 1));
        open = value.find('"', close + 1);
    }
}

}  // namespace brasswing
