/*
 * Converts between UTF-8 and UTF-16 so that any bytes survive the trip out and back. WideFromUtf8
 * takes one sequence at a time from DecodeAt and escapes a byte that starts none; Utf8FromWide
 * joins surrogate pairs, turns escapes back into bytes and encodes the rest with AppendUtf8. The
 * BSTR functions wrap these two and carry explicit lengths, so embedded zeros are kept.
 */
#include "wide_text.h"

#include <limits>
#include <utility>

namespace com {
namespace {

constexpr char32_t kEscapeBase = 0xDC00;  // + the byte, for bytes 0x80..0xFF

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point of the valid sequence at `at`, and its length; length 0 when
// the bytes there are no valid UTF-8 (overlong, surrogate, beyond U+10FFFF).
std::pair<char32_t, std::size_t> DecodeAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t minimum = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        // The minimum is the smallest value that needs this length: C0 80 decodes to 0, below
        // 0x80, and is refused further down as overlong.
        length = 2, minimum = 0x80, value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, value = lead & 0x07;
    } else {
        return {0, 0};
    }
    if (at + length > text.size()) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(byte(i))) return {0, 0};
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Refusing encoded surrogates also keeps escapes unambiguous: ED B2 80 would decode to U+DC80,
    // the escape for the single byte 80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {0, 0};
    return {value, length};
}

void AppendUtf8(std::string& out, char32_t value) {
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::u16string WideFromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [value, length] = DecodeAt(text, at);
        if (length == 0) {
            // The byte is 0x80 or above here, as lower ones always decode; FF becomes U+DCFF. Only
            // this byte is skipped, so decoding resumes at the next.
            out += static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        if (value >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction, giving D83D and DE00.
            out += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(value);
        }
        at += length;
    }
    return out;
}

std::string Utf8FromWide(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        // Pairs come first: the second half may lie in DC80..DCFF and would otherwise be taken for
        // an escaped byte.
        if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[at + 1] - 0xDC00));
            ++at;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            out += static_cast<char>(unit - kEscapeBase);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            // A lone surrogate that is no escape has no UTF-8 form; it becomes the replacement
            // character and cannot be recovered.
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

BSTR SysAllocStringFromUtf8(std::string_view text) {
    const std::u16string wide = WideFromUtf8(text);
    // The cast below would cut a longer length short.
    if (wide.size() > std::numeric_limits<UINT>::max()) return nullptr;
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// Null gives length 0, and so an empty view.
std::string Utf8FromBstr(BSTR text) { return Utf8FromWide(std::u16string_view(text, SysStringLen(text))); }

}  // namespace com
