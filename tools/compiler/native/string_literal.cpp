/*
 * Decodes a quoted string one character at a time from the reader into UTF-8. ReadQuoted drives
 * the loop: ASCII bytes are copied, a backslash goes to ReadEscape, and any higher byte goes
 * through ReadUtf8 and is encoded again by PutUtf8. Nothing is read twice, so each helper takes
 * over just after the byte that selected it, and doubtful input ends in Refusal.
 */
#include "string_literal.h"

#include "refusal.h"

namespace native {

namespace {

// The end marker kEnd also falls through to -1, so ReadHex needs no separate check for the end of
// the source.
int HexValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

unsigned ReadHex(SourceReader& in, int digits) {
    unsigned value = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = HexValue(in.Next());
        if (d < 0) throw Refusal("an escape without its hex digits");
        value = value * 16 + static_cast<unsigned>(d);
    }
    return value;
}

// Picks the shortest form for the code point: U+00E9 takes the two-byte branch and gives 0xC0 | 3
// = C3, then 0x80 | 0x29 = A9.
void PutUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | cp >> 6));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | cp >> 12));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | cp >> 18));
        out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// U+0085, U+2028 and U+2029 end a line for the full compiler, inside a string too.
bool IsLineTerminator(unsigned cp) { return cp == '\n' || cp == '\r' || cp == 0x85 || cp == 0x2028 || cp == 0x2029; }

// One UTF-8 character whose lead byte `lead` was read; strict: no overlong
// forms, no surrogates, nothing past U+10FFFF.
unsigned ReadUtf8(SourceReader& in, int lead) {
    // `extra` is the number of continuation bytes and `min` the smallest code point that needs
    // that length. E2 82 AC starts with cp = 2, becomes 0x82 after the second byte and 0x20AC
    // after the third.
    int extra;
    unsigned cp;
    unsigned min;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        // Bytes 80 to BF only continue a character, C0 and C1 could only start overlong forms, and
        // F5 upwards would pass U+10FFFF.
        throw Refusal("bytes that are not UTF-8");
    }
    for (int i = 0; i < extra; ++i) {
        const int c = in.Next();
        if (c == SourceReader::kEnd || (c & 0xC0) != 0x80) throw Refusal("bytes that are not UTF-8");
        cp = cp << 6 | (c & 0x3F);
    }
    // The lead byte alone can't rule out everything: E0 80 80 decodes to 0, below its `min` of
    // 0x800, and F4 90 80 80 to 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) throw Refusal("bytes that are not UTF-8");
    return cp;
}

unsigned ReadUnicodeEscape(SourceReader& in) {
    const unsigned unit = ReadHex(in, 4);
    if (unit >= 0xDC00 && unit <= 0xDFFF) throw Refusal("a lone surrogate escape");
    if (unit < 0xD800 || unit > 0xDBFF) return unit;
    if (!in.Take("\\u")) throw Refusal("a lone surrogate escape");
    const unsigned low = ReadHex(in, 4);
    if (low < 0xDC00 || low > 0xDFFF) throw Refusal("a lone surrogate escape");
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
}

void ReadEscape(SourceReader& in, std::string& out) {
    const int c = in.Next();
    switch (c) {
        case 'b': out.push_back('\b'); return;
        case 'f': out.push_back('\f'); return;
        case 'n': out.push_back('\n'); return;
        case 'r': out.push_back('\r'); return;
        case 't': out.push_back('\t'); return;
        case 'v': out.push_back('\v'); return;
        case 'x': PutUtf8(out, ReadHex(in, 2)); return;
        case 'u': PutUtf8(out, ReadUnicodeEscape(in)); return;
        default: break;
    }
    if (c == SourceReader::kEnd || c < 0x20) throw Refusal("a backslash before a control character");
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    const unsigned cp = ReadUtf8(in, c);
    if (IsLineTerminator(cp)) throw Refusal("a line break in a string");
    PutUtf8(out, cp);
}

}  // namespace

// `out` is cleared first, so a caller can reuse one string; after a Refusal it may hold part of
// the text. An escaped quote never reaches the comparison with `quote`, because ReadEscape has
// consumed it, and the other kind of quote is ordinary text.
void ReadQuoted(SourceReader& in, int quote, std::string& out) {
    out.clear();
    for (;;) {
        const int c = in.Next();
        if (c == quote) return;
        if (c == SourceReader::kEnd || c == '\n' || c == '\r') throw Refusal("an unterminated string");
        if (c == '\\') {
            ReadEscape(in, out);
        } else if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            const unsigned cp = ReadUtf8(in, c);
            if (IsLineTerminator(cp)) throw Refusal("a line break in a string");
            PutUtf8(out, cp);
        }
    }
}

}  // namespace native
