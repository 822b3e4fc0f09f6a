#pragma once
// Structural checks on written ActionScript text, shared by the fuzz targets.
// A fuzz input that breaks one of them is saved by libFuzzer like a crash.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Prints the finding and aborts, so libFuzzer keeps the input.
[[noreturn]] inline void Fail(std::string_view what, std::string_view text) {
    std::fprintf(stderr, "fuzz check failed: %.*s\n--- written text (%zu bytes) ---\n%.*s\n---\n",
                 static_cast<int>(what.size()), what.data(), text.size(), static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

// Every string literal closes on its line (the compiler ends one at U+0085,
// U+2028 and U+2029 too) and every bracket closes in order:
// a value that leaked a quote or a line break out of its escaping, or a
// writer that lost a closing line, shows up here. Empty when the text holds.
inline std::string LiteralShapeError(std::string_view text) {
    std::vector<char> open;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == '\\') {
                if (++i == text.size()) return "a backslash ends the text";
                if (text[i] == '\n' || text[i] == '\r') return "escaped raw line break in a string literal";
            } else if (c == '\n' || c == '\r') {
                return "raw line break in a string literal at byte " + std::to_string(i);
            } else if (text.substr(i).starts_with("\xC2\x85") || text.substr(i).starts_with("\xE2\x80\xA8") ||
                       text.substr(i).starts_with("\xE2\x80\xA9")) {
                return "raw U+0085, U+2028 or U+2029 in a string literal at byte " + std::to_string(i);
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        switch (c) {
            case '\'':
            case '"': quote = c; break;
            case '{':
            case '[': open.push_back(c); break;
            case '}':
            case ']':
                if (open.empty() || open.back() != (c == '}' ? '{' : '[')) {
                    return std::string("unmatched '") + c + "' at byte " + std::to_string(i);
                }
                open.pop_back();
                break;
            default: break;
        }
    }
    if (quote != 0) return "unterminated string literal";
    if (!open.empty()) return std::to_string(open.size()) + " bracket(s) left open";
    return {};
}

inline void CheckLiteralShape(std::string_view text) {
    const std::string error = LiteralShapeError(text);
    if (!error.empty()) Fail(error, text);
}

}  // namespace fuzz
