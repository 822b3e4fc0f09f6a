#include "number_literal.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace native {

namespace {

// The length of the unsigned number at `start`, or 0 when there is none.
std::size_t NumberLength(const std::string& text, std::size_t start) {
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

// Most numbers of a scene are short integers, read exactly as they are;
// from_chars rounds the rest correctly. Past the double range it gives up, and
// strtod (in the C locale the native compiler runs in) gives infinity or 0.
double UnsignedValue(const std::string& text, std::size_t start, std::size_t length) {
    const char* first = text.data() + start;
    if (length <= 15 && std::all_of(first, first + length, [](char c) { return c >= '0' && c <= '9'; })) {
        std::int64_t whole = 0;
        for (std::size_t i = 0; i < length; ++i) whole = whole * 10 + (first[i] - '0');
        return static_cast<double>(whole);
    }
    // from_chars wants a digit before the point.
    const std::string digits = first[0] == '.' ? "0" + text.substr(start, length) : text.substr(start, length);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) return std::strtod(digits.c_str(), nullptr);
    return value;
}

}  // namespace

std::optional<double> NumberChainValue(const std::string& text) {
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
