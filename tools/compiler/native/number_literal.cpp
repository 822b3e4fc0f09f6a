#include "number_literal.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

namespace native {

namespace {

// The length of the unsigned number at `start`, or 0 when there is none.
std::size_t NumberLength(std::string_view text, std::size_t start) {
    std::size_t i = start;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && text[i] == '-') ++i;
        if (digits() == 0) return 0;
    }
    return i - start;
}

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Most numbers of a scene are short integers and decimals: their digits as
// a whole number up to 2^53 and a power of ten up to 1e22 are both exact, so
// the one rounding of the division is the correctly rounded value, which is
// what from_chars gives. Nothing for other forms (exponents, long digits).
std::optional<double> ExactDecimal(std::string_view number) {
    constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
    // Sixteen digits and a point at most; longer ones are rare enough to be left.
    if (number.size() > 17) return std::nullopt;
    std::uint64_t whole = 0;
    std::size_t fraction = 0;
    bool point = false;
    for (const char c : number) {
        if (c == '.') {
            point = true;
            continue;
        }
        if (c < '0' || c > '9' || whole > (kExactLimit - 9) / 10) return std::nullopt;
        whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        if (point) ++fraction;
    }
    if (fraction >= std::size(kExactPowersOfTen)) return std::nullopt;
    return static_cast<double>(whole) / kExactPowersOfTen[fraction];
}

// from_chars rounds the rest correctly. Past the double range it gives up,
// and strtod (in the C locale the native compiler runs in) gives infinity or 0.
double UnsignedValue(std::string_view text, std::size_t start, std::size_t length) {
    const std::string_view number = text.substr(start, length);
    if (const std::optional<double> exact = ExactDecimal(number)) return *exact;
    double value = 0;
    // from_chars wants a digit before the point.
    if (number[0] != '.') {
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (error != std::errc::result_out_of_range) return value;
    }
    const std::string digits = number[0] == '.' ? "0" + std::string(number) : std::string(number);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) return std::strtod(digits.c_str(), nullptr);
    return value;
}

// The common form, -?digits[.digits] with few digits, read in one pass.
std::optional<double> PlainDecimal(std::string_view text) {
    constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
    if (text.size() > 18) return std::nullopt;
    const bool negative = !text.empty() && text[0] == '-';
    std::uint64_t whole = 0;
    std::size_t digits = 0;
    std::size_t fraction = 0;
    bool point = false;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9' || whole > (kExactLimit - 9) / 10) return std::nullopt;
        whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        ++digits;
        if (point) ++fraction;
    }
    if (digits == 0 || fraction >= std::size(kExactPowersOfTen)) return std::nullopt;
    const double value = static_cast<double>(whole) / kExactPowersOfTen[fraction];
    return negative ? -value : value;
}

}  // namespace

std::optional<double> NumberChainValue(std::string_view text) {
    if (const std::optional<double> plain = PlainDecimal(text)) return plain;
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    std::size_t length = NumberLength(text, i);
    if (length == 0) return std::nullopt;
    // Negating the literal itself keeps -0 negative.
    double value = UnsignedValue(text, i, length);
    if (negative) value = -value;
    for (i += length; i < text.size(); i += length) {
        if (text[i] != '-') return std::nullopt;
        length = NumberLength(text, ++i);
        if (length == 0) return std::nullopt;
        value -= UnsignedValue(text, i, length);
    }
    return value;
}

}  // namespace native
