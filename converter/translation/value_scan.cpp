#include "converter/translation/value_scan.h"

#include "converter/translation/plain_number_scan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace brasswing {
namespace {

constexpr std::size_t kScanLimit = 100;

// Control characters and the space. Bytes from 0x80 up are parts of UTF-8
// characters: significant text, never blanks.
bool IsBlank(unsigned char c) { return c <= 0x20; }

bool IsSeparator(unsigned char c) { return c == ' ' || c == ',' || c == '\n'; }

bool IsSignificant(unsigned char c) { return !IsBlank(c) && c != ','; }

bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// A blank or a comma: what stands between the numbers of a list.
bool IsDelimiter(char c) { return static_cast<unsigned char>(c) <= 0x20 || c == ','; }

// Eight bytes at a time where eight remain: values run to tens of megabytes.
[[gnu::always_inline]] inline const char* SkipDigits(const char* p, const char* end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        // Nonzero in each byte that is no digit: its high nibble is not 3, or
        // adding 6 carries it out of 3 (the bytes 0x3A to 0x3F).
        const std::uint64_t notDigit = ((word & 0xF0 * kOnes) ^ 0x30 * kOnes) |
                                       (((word + 0x06 * kOnes) & 0xF0 * kOnes) ^ 0x30 * kOnes);
        const std::uint64_t marked = (((notDigit & 0x7F * kOnes) + 0x7F * kOnes) | notDigit) & 0x80 * kOnes;
        if (marked != 0) return p + (std::countr_zero(marked) >> 3);
        p += 8;
    }
    while (p != end && IsDigit(*p)) ++p;
    return p;
}

// Every token between delimiters is a decimal number:
// -?(digits[.digits*]|.digits)([eE]-?digits)?
// Anything else made of the same characters ("239.1.2.3", "1999-2003", a
// lone "-") is text: written bare it would not compile or would compute.
// " ", ",", ", " or " ,".
bool IsPlainSeparator(const char* from, const char* to) {
    if (to - from == 1) return *from == ' ' || *from == ',';
    return to - from == 2 && ((from[0] == ',' && from[1] == ' ') || (from[0] == ' ' && from[1] == ','));
}

bool IsTrimmedSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Sets `separated` when a separator character stands among the first bytes
// up to the scan limit, and so does a run of other blanks between two numbers
// that starts there; sets `bareBlanks` for such a run anywhere; clears
// `plainSeparators` when a run that trimming leaves is another than " ", ",",
// ", " or " ,".
bool IsNumberList(std::string_view value, ValueFlags& flags) {
    const char* p = value.data();
    const char* const end = p + value.size();
    const char* const head = p + std::min(value.size(), kScanLimit);
    while (p != end) {
        if (IsDelimiter(*p)) {
            const char* const run = p;
            bool separator = false;
            for (; p != end && IsDelimiter(*p); ++p) {
                if (!IsSeparator(static_cast<unsigned char>(*p))) continue;
                separator = true;
                if (p < head) flags.separated = true;
            }
            const bool between = run != value.data() && p != end;
            if (!separator && between) {
                flags.bareBlanks = true;
                if (run < head) flags.separated = true;
            }
            if (between) {
                if (!IsPlainSeparator(run, p)) flags.plainSeparators = false;
            } else {
                // Only what trimming leaves of the first or last run is written.
                const char* from = run;
                const char* to = p;
                if (run == value.data()) from = std::find_if_not(from, to, IsTrimmedSpace);
                if (p == end) to = std::find_if_not(std::reverse_iterator(to), std::reverse_iterator(from), IsTrimmedSpace).base();
                if (from != to && !IsPlainSeparator(from, to)) flags.plainSeparators = false;
            }
            continue;
        }
        if (*p == '-') ++p;
        const char* digits = p;
        p = SkipDigits(p, end);
        bool mantissa = p != digits;
        if (p != end && *p == '.') {
            digits = ++p;
            p = SkipDigits(p, end);
            mantissa = mantissa || p != digits;
        }
        if (!mantissa) return false;
        if (p != end && (*p == 'e' || *p == 'E')) {
            if (++p != end && *p == '-') ++p;
            digits = p;
            p = SkipDigits(p, end);
            if (p == digits) return false;
        }
        if (p != end && !IsDelimiter(*p)) return false;
    }
    return true;
}

}  // namespace

ValueFlags ScanValue(std::string_view value) {
    ValueFlags flags;
    if (IsPlainNumberList(value)) {
        // Its runs are all separators: none of bare blanks, none to trim.
        const std::string_view head = value.substr(0, kScanLimit);
        flags.separated = head.find_first_of(" ,") != std::string_view::npos;
        return flags;
    }
    flags.numeric = IsNumberList(value, flags);
    if (!flags.numeric) {
        // The first significant byte comes no later than the first one outside
        // the numeric set, where the scan would have ended.
        const std::string_view head = value.substr(0, kScanLimit);
        const auto first = std::find_if(head.begin(), head.end(),
                                        [](char c) { return IsSignificant(static_cast<unsigned char>(c)); });
        flags.quoted = first != head.end() && *first == '"';
        flags.separated = false;
        flags.bareBlanks = false;
        flags.plainSeparators = false;
    }
    return flags;
}

std::string_view TrimValue(std::string_view value) {
    while (!value.empty() && IsTrimmedSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && IsTrimmedSpace(value.back())) value.remove_suffix(1);
    return value;
}

std::string SpaceBareBlanks(std::string_view trimmed) {
    std::string spaced;
    spaced.reserve(trimmed.size());
    for (std::size_t i = 0; i < trimmed.size();) {
        if (!IsDelimiter(trimmed[i])) {
            spaced.push_back(trimmed[i++]);
            continue;
        }
        std::size_t end = i;
        bool separator = false;
        for (; end < trimmed.size() && IsDelimiter(trimmed[end]); ++end) {
            if (IsSeparator(static_cast<unsigned char>(trimmed[end]))) separator = true;
        }
        if (separator) {
            spaced.append(trimmed.substr(i, end - i));
        } else {
            spaced.push_back(' ');
        }
        i = end;
    }
    return spaced;
}

}  // namespace brasswing
