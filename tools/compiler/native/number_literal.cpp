#include "number_literal.h"

#include <cstdlib>

namespace native {

bool IsNumberForm(const std::string& text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && text[i] == '-') ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

// strtod rounds correctly and, in the C locale the native compiler runs in,
// reads exactly the decimal forms above: out of range gives the infinities,
// 0 or the nearest subnormal. The sign is applied afterwards, as the runtime
// negates the literal, so -0 stays -0.
double NumberValue(const std::string& text) {
    const bool negative = text.front() == '-';
    const double magnitude = std::strtod(text.c_str() + (negative ? 1 : 0), nullptr);
    return negative ? -magnitude : magnitude;
}

}  // namespace native
