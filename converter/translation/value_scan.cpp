#include "converter/translation/value_scan.h"

#include <algorithm>

namespace brasswing {
namespace {

constexpr std::size_t kScanLimit = 100;

// Control characters and the space. Bytes from 0x80 up are parts of UTF-8
// characters: significant text, never blanks.
bool IsBlank(unsigned char c) { return c <= 0x20; }

bool IsSeparator(unsigned char c) { return c == ' ' || c == ',' || c == '\n'; }

bool IsSignificant(unsigned char c) { return !IsBlank(c) && c != ','; }

bool IsNumericSetMember(unsigned char c) {
    return (c >= '0' && c <= '9') || IsBlank(c) || c == ',' || c == '.' || c == '-' || c == 'e' || c == 'E';
}

bool IsTrimmedSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

ValueFlags ScanValue(std::string_view value) {
    ValueFlags flags;
    bool significantSeen = false;
    const std::string_view head = value.substr(0, kScanLimit);
    for (char ch : head) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsSeparator(c)) flags.separated = true;
        if (!significantSeen && IsSignificant(c)) {
            significantSeen = true;
            flags.quoted = c == '"';
        }
        if (!IsNumericSetMember(c)) {
            flags.numeric = false;
            return flags;
        }
    }
    const std::string_view rest = value.substr(head.size());
    flags.numeric = std::all_of(rest.begin(), rest.end(),
                                [](char c) { return IsNumericSetMember(static_cast<unsigned char>(c)); });
    return flags;
}

std::string_view TrimValue(std::string_view value) {
    while (!value.empty() && IsTrimmedSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && IsTrimmedSpace(value.back())) value.remove_suffix(1);
    return value;
}

}  // namespace brasswing
