/*
 * Splits a picture path around its one number conversion, and later joins the two pieces around a
 * frame's number.
 */
#include "frame_pattern.h"

#include <cctype>

namespace pelorinpr {
namespace {

// Wider than any count of frames needs.
constexpr std::size_t kWidestNumber = 16;

}  // namespace

std::optional<FramePattern> ParseFramePattern(const std::string& text) {
    const std::size_t percent = text.find('%');
    if (percent == std::string::npos) return std::nullopt;
    std::size_t at = percent + 1;
    FramePattern pattern;
    if (at < text.size() && text[at] == '0') {
        pattern.zeros = true;
        ++at;
    }
    const std::size_t digits = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) ++at;
    // "%d" has no digits and keeps width 0; "%04d" sets `zeros` and then reads "4". Two digits at
    // most keep stoi from overflowing.
    if (at - digits > 2 || at >= text.size() || text[at] != 'd') return std::nullopt;
    if (at > digits) pattern.width = std::stoi(text.substr(digits, at - digits));
    if (static_cast<std::size_t>(pattern.width) > kWidestNumber) return std::nullopt;
    pattern.before = text.substr(0, percent);
    pattern.after = text.substr(at + 1);
    // Covers "%%" as well, which is no escape here.
    if (pattern.after.find('%') != std::string::npos) return std::nullopt;
    return pattern;
}

std::string FramePath(const FramePattern& pattern, int number) {
    std::string digits = std::to_string(number);
    // With width 4 and zeros, 7 becomes "0007"; 12345 is longer and stays whole.
    if (digits.size() < static_cast<std::size_t>(pattern.width)) {
        digits.insert(0, pattern.width - digits.size(), pattern.zeros ? '0' : ' ');
    }
    return pattern.before + digits + pattern.after;
}

}  // namespace pelorinpr
