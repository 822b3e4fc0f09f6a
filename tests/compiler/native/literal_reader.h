/*
 * Turns the object literal in a class's source text into a Value tree by recursive descent.
 * ReadScene finds the declaration and hands the text after it to ReadValue, which picks a reader
 * by the first character; objects and arrays call ReadValue again for their members. All of them
 * share one cursor, m_pos: each starts on the first character of its construct and leaves the
 * cursor just past it. A false from any level travels straight up and becomes nullopt, so a
 * half-filled Value is never returned.
 */
#pragma once
// Reads the scene literal of a converter's source into a Value, the way the
// runtime ends up holding it, written apart from the native compiler (whole
// text in memory, recursive) so the two can be checked against each other.

#include "scene_value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace scene_check {

class LiteralReader {
public:
    // The value after "public var scene:Object = ", or nothing when the
    // source holds no literal this reader takes.
    static std::optional<Value> ReadScene(std::string_view source) {
        // The leading newline ties the match to the start of a line, and the trailing "= " puts
        // the reader right before the literal. The first match is the one used.
        const std::string_view marker = "\npublic var scene:Object = ";
        const std::size_t at = source.find(marker);
        if (at == std::string_view::npos) return std::nullopt;
        LiteralReader reader(source.substr(at + marker.size()));
        Value v;
        // A literal such as [1] parses well but is still refused, because the scene has to be an
        // object. Reading ends at the closing brace; what follows it is not looked at.
        if (!reader.ReadValue(v, 0) || v.kind != Value::Kind::kObject) return std::nullopt;
        return v;
    }

private:
    // Bounds the recursion, so deep nesting returns false rather than using up the call stack. The
    // outermost value has depth 0, so a value at depth 20000 is still read and one at 20001 is
    // not.
    static constexpr int kMaxDepth = 20000;

    // Only a view is kept, so the source text must outlive the reader. The Values own their
    // strings and do not depend on it.
    explicit LiteralReader(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    // Gives NUL at the end, so callers can test for a character without a bounds check. A real NUL
    // in the text looks the same, which is why ReadString asks AtEnd instead.
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
    void SkipBlanks() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++m_pos;
    }

    // Expects a fresh v, since the object, array and string readers append to what is already
    // there.
    bool ReadValue(Value& v, int depth) {
        if (depth > kMaxDepth) return false;
        SkipBlanks();
        const char c = Peek();
        if (c == '{') return ReadObject(v, depth);
        if (c == '[') return ReadArray(v, depth);
        if (c == '\'' || c == '"') {
            v.kind = Value::Kind::kString;
            return ReadString(v.text);
        }
        if (c == '-' || c == '.' || (c >= '0' && c <= '9')) return ReadNumber(v);
        for (const std::string_view word : {"true", "false", "null"}) {
            // The character after the word must not continue a name, so `nullx` is refused rather
            // than read as null with an `x` left over.
            if (m_text.substr(m_pos).starts_with(word) && !IsNamePart(At(m_pos + word.size()))) {
                m_pos += word.size();
                v.kind = word == "null" ? Value::Kind::kNull : Value::Kind::kBoolean;
                v.boolean = word == "true";
                return true;
            }
        }
        return false;
    }

    char At(std::size_t i) const { return i < m_text.size() ? m_text[i] : '\0'; }
    static bool IsNamePart(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
    }

    bool ReadObject(Value& v, int depth) {
        v.kind = Value::Kind::kObject;
        ++m_pos;
        SkipBlanks();
        // The empty object is handled ahead of the loop because the loop demands a key each time
        // round. That is also what refuses `{ a:1, }`: after the comma no key is found.
        if (Peek() == '}') {
            ++m_pos;
            return true;
        }
        for (;;) {
            SkipBlanks();
            std::string key;
            if (Peek() == '\'' || Peek() == '"') {
                if (!ReadString(key)) return false;
            } else {
                while (IsNamePart(Peek())) key.push_back(m_text[m_pos++]);
                // An unquoted key needs at least one character and may not start with a digit; `{
                // 1:2 }` fails here, while a quoted '1' is accepted.
                if (key.empty() || (key[0] >= '0' && key[0] <= '9')) return false;
            }
            SkipBlanks();
            if (Peek() != ':') return false;
            ++m_pos;
            Value member;
            if (!ReadValue(member, depth + 1)) return false;
            // Key and value are pushed together, only once the value has been read, so keys[i]
            // always belongs to values[i].
            v.keys.push_back(std::move(key));
            v.values.push_back(std::move(member));
            SkipBlanks();
            const char c = Peek();
            ++m_pos;
            if (c == '}') return true;
            if (c != ',') return false;
        }
    }

    // Elisions as in ECMAScript: [,] has one hole, [1,] one element.
    bool ReadArray(Value& v, int depth) {
        v.kind = Value::Kind::kArray;
        ++m_pos;
        for (;;) {
            SkipBlanks();
            if (Peek() == ']') {
                ++m_pos;
                return true;
            }
            // A comma met where an element could start stands for a hole; the comma after an
            // element is taken below as its separator. In [1,,] the first comma goes with the 1,
            // the second adds a hole, and ] then ends the array with two elements.
            if (Peek() == ',') {
                ++m_pos;
                Value hole;
                hole.kind = Value::Kind::kHole;
                v.elements.push_back(std::move(hole));
                continue;
            }
            Value element;
            if (!ReadValue(element, depth + 1)) return false;
            v.elements.push_back(std::move(element));
            SkipBlanks();
            if (Peek() == ',') {
                ++m_pos;
            } else if (Peek() != ']') {
                return false;
            }
        }
    }

    // A number, or numbers joined by `-`: subtracted left to right.
    bool ReadNumber(Value& v) {
        const bool negative = Peek() == '-';
        if (negative) ++m_pos;
        double value;
        if (!ReadUnsigned(value)) return false;
        // The sign is applied before any subtraction, so -0-0 is (-0)-0 and stays -0.
        if (negative) value = -value;
        // A minus directly after an exponent's e was already taken by ReadUnsigned. In 1e-3-2-1
        // the first value is 0.001, then 2 and 1 are subtracted, giving -2.999.
        while (Peek() == '-') {
            ++m_pos;
            double next;
            if (!ReadUnsigned(next)) return false;
            value -= next;
        }
        // Refuses a number that runs on, such as 1.2.3, where the second point is left over after
        // 1.2.
        if (IsNamePart(Peek()) || Peek() == '.') return false;
        v.kind = Value::Kind::kNumber;
        v.number = value;
        return true;
    }

    // Finds the extent of the number itself and leaves only the conversion to from_chars, so the
    // accepted forms are decided here: .5 and 1. pass, a lone point does not, and an exponent may
    // carry a minus but no plus.
    bool ReadUnsigned(double& magnitude) {
        const std::size_t digitsStart = m_pos;
        std::size_t mantissaDigits = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) ++m_pos, ++mantissaDigits;
        if (Peek() == '.') {
            ++m_pos;
            while (std::isdigit(static_cast<unsigned char>(Peek()))) ++m_pos, ++mantissaDigits;
        }
        if (mantissaDigits == 0) return false;
        if (Peek() == 'e' || Peek() == 'E') {
            ++m_pos;
            if (Peek() == '-') ++m_pos;
            std::size_t exponentDigits = 0;
            while (std::isdigit(static_cast<unsigned char>(Peek()))) ++m_pos, ++exponentDigits;
            if (exponentDigits == 0) return false;
        }
        std::string digits(m_text.substr(digitsStart, m_pos - digitsStart));
        // from_chars wants a digit before the point.
        if (digits.front() == '.') digits.insert(0, "0");
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
        // from_chars leaves magnitude untouched when the result is out of range, so it must be set
        // here: 1e400 becomes infinity, 1e-400 becomes zero.
        if (error == std::errc::result_out_of_range) {
            magnitude = DecimalOrder(digits) > 0 ? HUGE_VAL : 0.0;
        } else if (error != std::errc() || end != digits.data() + digits.size()) {
            return false;
        }
        return true;
    }

    // Where the first significant digit of a number out of the double range
    // stands: above 0 it overflowed, else it underflowed.
    static long long DecimalOrder(const std::string& digits) {
        const std::size_t e = std::min(digits.find_first_of("eE"), digits.size());
        const std::size_t point = std::min(digits.find('.'), e);
        const std::size_t first = digits.find_first_of("123456789");
        long long exponent = 0;
        for (std::size_t i = e + 1; i < digits.size(); ++i) {
            // Capped at each step, so an exponent of any length cannot overflow the long long.
            if (digits[i] != '-') exponent = std::min(exponent * 10 + (digits[i] - '0'), 1000000000LL);
        }
        if (e + 1 < digits.size() && digits[e + 1] == '-') exponent = -exponent;
        // No nonzero digit before the exponent means the mantissa is zero, whatever the exponent
        // says; npos also lands here.
        if (first >= e) return 0;
        const auto p = static_cast<long long>(point), f = static_cast<long long>(first);
        return exponent + (f < p ? p - f - 1 : p - f);
    }

    // Expects a valid code point; the callers have ruled out surrogates and values above 0x10FFFF.
    // U+00E9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
    static void PutUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool Hex(std::size_t digits, unsigned& value) {
        value = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            const char c = Peek();
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
            value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10);
            ++m_pos;
        }
        return true;
    }

    // One UTF-8 character, strictly; false for anything else.
    bool Utf8(unsigned& cp) {
        const auto lead = static_cast<unsigned char>(Peek());
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (extra < 0 || lead > 0xF4) return false;
        // Keeps the payload bits of the lead byte: five, four or three of them for one, two or
        // three continuation bytes.
        cp = lead & (0x3F >> extra);
        ++m_pos;
        for (int i = 0; i < extra; ++i) {
            const auto c = static_cast<unsigned char>(Peek());
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
            ++m_pos;
        }
        // The smallest code point each length may carry, which refuses overlong forms: C0 AF
        // decodes to 0x2F, below the 0x80 that two bytes require.
        const unsigned least[] = {0, 0x80, 0x800, 0x10000};
        return cp >= least[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    }

    static bool EndsLine(unsigned cp) { return cp == '\n' || cp == '\r' || cp == 0x85 || cp == 0x2028 || cp == 0x2029; }

    bool ReadString(std::string& out) {
        const char quote = m_text[m_pos++];
        for (;;) {
            if (AtEnd()) return false;
            const char c = m_text[m_pos];
            if (c == quote) {
                ++m_pos;
                return true;
            }
            unsigned cp;
            if (c == '\\') {
                ++m_pos;
                const char e = Peek();
                // Pairs of escape letter and resulting character: letters sit at even positions,
                // results at odd ones. The parity test keeps a raw control character after the
                // backslash from matching a result.
                const std::string_view simple = "b\bf\fn\nr\rt\tv\v";
                if (const std::size_t i = simple.find(e); e != '\0' && i % 2 == 0 && i != std::string_view::npos) {
                    out += simple[i + 1];
                    ++m_pos;
                    continue;
                }
                if (e == 'x' || e == 'u') {
                    ++m_pos;
                    if (!Hex(e == 'x' ? 2 : 4, cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low;
                        if (Peek() != '\\' || At(m_pos + 1) != 'u') return false;
                        m_pos += 2;
                        if (!Hex(4, low) || low < 0xDC00 || low > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    PutUtf8(out, cp);
                    continue;
                }
                // Other escapes fall through with the cursor already past the backslash, so the
                // character is copied as itself: \q gives q, and an escaped quote does not close
                // the string.
                if (static_cast<unsigned char>(e) < 0x20) return false;
            }
            if (static_cast<unsigned char>(Peek()) < 0x80) {
                if (Peek() == '\n' || Peek() == '\r') return false;
                out += m_text[m_pos++];
            } else {
                if (!Utf8(cp) || EndsLine(cp)) return false;
                PutUtf8(out, cp);
            }
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

}  // namespace scene_check
