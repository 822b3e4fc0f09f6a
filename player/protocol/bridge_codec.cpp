/*
 * Stateless conversions between C++ values and the text exchanged with the page; text that does
 * not fit comes back as false or an empty optional, not as an exception.
 */
#include "bridge_codec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

namespace player::codec {

std::string FlagText(bool on) { return on ? "1" : "0"; }

bool FlagOf(std::string_view text) { return text == "1"; }

std::string NumberText(long long number) { return std::to_string(number); }

std::string DecimalText(double number) {
    // The shortest form of a double takes at most 24 characters, so to_chars cannot run out of
    // room here.
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), number);
    return std::string(text.data(), written.ptr);
}

std::optional<double> NumberOf(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Only a text without a leading number fails: "12px" gives 12.
    if (end == text.c_str()) return std::nullopt;
    return value;
}

bool HasWord(std::string_view words, std::string_view word) {
    // A word with a space could otherwise match across two neighbours, as "a b" in "a b c".
    if (word.empty() || word.find(' ') != std::string_view::npos) return false;
    const std::string padded = " " + std::string(words) + " ";
    return padded.find(" " + std::string(word) + " ") != std::string::npos;
}

std::optional<FieldText> FieldOf(std::string_view text) {
    const std::size_t first = text.find('\t');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = text.find('\t', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    return FieldText{std::string(text.substr(0, first)), std::string(text.substr(first + 1, second - first - 1)),
                     std::string(text.substr(second + 1))};
}

std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    // With <=, a trailing newline still yields its empty last item: "a\n" gives "a" and "".
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace player::codec
