/*
 * Turns arbitrary bytes into text a terminal can show, in one pass from front to back.
 * PrintableText asks Decode for the code point at its position, then skips a whole escape sequence
 * through EscapeEnd, drops a lone control character, or copies the original bytes. Each branch
 * moves the position on by at least one byte, so the loop ends on broken input too.
 */
#include "printable_text.h"

#include <cstddef>
#include <optional>

namespace player {
namespace {

constexpr char32_t kEscape = 0x1B;
constexpr char32_t kBell = 0x07;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct CodePoint {
    char32_t value;
    std::size_t length;
};

// The code point at `at`, or nothing where the bytes are no well-formed
// UTF-8 (overlong forms and surrogates included).
std::optional<CodePoint> Decode(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return CodePoint{lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    // The least value for the length exposes overlong forms: C0 80 decodes to 0, below 0x80, and
    // is refused. E2 82 AC gives 0x20AC, above 0x800, and passes.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return CodePoint{value, length};
}

bool IsControl(char32_t c) { return (c < 0x20 && c != '\n' && c != '\t') || (c >= 0x7F && c <= 0x9F); }

// Where the escape sequence starting at `at` ends: control sequences run to
// their final byte, operating system commands to a bell or string end.
std::size_t EscapeEnd(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    if (i >= text.size()) return i;
    if (text[i] == '[') {
        // The step past "[" comes first, because "[" (0x5B) is itself in the range of final bytes.
        // For ESC [ 3 1 m at position 0 the loop passes 3 and 1 and returns 5, just after the m.
        for (++i; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c >= 0x40 && c <= 0x7E) return i + 1;
        }
        return i;
    }
    if (text[i] == ']' || text[i] == 'P' || text[i] == '_' || text[i] == '^') {
        for (++i; i < text.size(); ++i) {
            if (static_cast<char32_t>(text[i]) == kBell) return i + 1;
            if (static_cast<char32_t>(text[i]) == kEscape && i + 1 < text.size() && text[i + 1] == '\\') return i + 2;
        }
        return i;
    }
    return i + 1;
}

}  // namespace

std::string PrintableText(std::string_view text) {
    std::string printable;
    printable.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::optional<CodePoint> c = Decode(text, at);
        if (!c) {
            printable += kReplacement;
            // One byte at a time, so that a good character right after a broken one is kept; a
            // text ending in E2 82 gives two replacements.
            ++at;
        } else if (c->value == kEscape) {
            at = EscapeEnd(text, at);
        } else {
            if (!IsControl(c->value)) printable.append(text.substr(at, c->length));
            at += c->length;
        }
    }
    return printable;
}

}  // namespace player
