#include "number_literal.h"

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

// strtod rounds correctly and, in the C locale the native compiler runs in,
// reads exactly the forms above: out of range gives infinity, 0 or the
// nearest subnormal.
double UnsignedValue(const std::string& text, std::size_t start, std::size_t length) {
    return std::strtod(text.substr(start, length).c_str(), nullptr);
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
