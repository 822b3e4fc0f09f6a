/*
 * Reads the page's one-line account of the user's view and writes it back as an X3D element.
 * ParseUserViewpoint eats the text from the front, each helper shortening the same string_view, so
 * the fields must be taken in the order the page sends them. ViewpointElement formats every number
 * through X3DNumber.
 */
#include "viewpoint_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>

namespace player {
namespace {

// Below this a coordinate or angle is rounding left over from the
// viewer's matrices, not a place anyone chose.
constexpr double kNoise = 1e-6;

// Takes one token off the front; on failure the text stays as it was. The whole token must be a
// finite number: "1.5x" fails because parsing stops before the x, and a doubled space fails on the
// empty token it leaves.
std::optional<double> TakeNumber(std::string_view& text) {
    const std::size_t end = text.find(' ');
    const std::string_view token = text.substr(0, end);
    double value = 0;
    const auto [at, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || at != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return value;
}

bool TakeNumbers(std::string_view& text, std::span<double> into) {
    for (double& value : into) {
        const std::optional<double> number = TakeNumber(text);
        if (!number) return false;
        value = *number;
    }
    return true;
}

std::string Numbers(std::span<const double> values) {
    std::string text;
    for (const double value : values) {
        if (!text.empty()) text += ' ';
        text += X3DNumber(value);
    }
    return text;
}

// Fit for a single-quoted attribute.
std::string Escaped(std::string_view text) {
    // Works character by character, so the '&' of a replacement is not escaped again. A newline
    // goes out as a reference because XML readers turn a literal one in an attribute into a space.
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '\'': escaped += "&apos;"; break;
            case '\n': escaped += "&#10;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace

std::optional<UserViewpoint> ParseUserViewpoint(std::string_view text) {
    UserViewpoint view;
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    view.element = std::string(text.substr(0, space));
    if (view.element != "Viewpoint" && view.element != "OrthoViewpoint") return std::nullopt;
    text.remove_prefix(space + 1);
    // Sized before reading, as TakeNumbers reads as many numbers as its span holds: 11 in all for
    // a Viewpoint, 14 for an OrthoViewpoint.
    view.fieldOfView.resize(view.element == "OrthoViewpoint" ? 4 : 1);
    if (!TakeNumbers(text, view.position) || !TakeNumbers(text, view.orientation) ||
        !TakeNumbers(text, view.centerOfRotation) || !TakeNumbers(text, view.fieldOfView)) {
        return std::nullopt;
    }
    view.boundDescription = std::string(text);
    return view;
}

std::string X3DNumber(double value) {
    if (std::fabs(value) < kNoise) return "0";
    // Six significant digits in fixed notation, whatever the magnitude.
    const int decimals = std::max(0, 5 - static_cast<int>(std::floor(std::log10(std::fabs(value)))));
    // Room for the largest double, 309 digits and a sign; the smallest magnitudes that get here
    // take 11 or 12 decimals.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    std::string text = digits;
    // 1234.5 gets 2 decimals, prints as "1234.50" and is cut to "1234.5". Without a point the
    // zeros count: 100000 must not become "1".
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

std::string ViewpointElement(const UserViewpoint& view) {
    std::array<double, 4> orientation = view.orientation;
    // Turned by nothing, the axis means nothing: X3D's default one.
    if (std::fabs(orientation[3]) < kNoise) orientation = {0, 0, 1, 0};
    const std::string description =
        view.boundDescription.empty() ? "Copied view" : view.boundDescription + " (copied view)";
    return "<" + view.element + " description='" + Escaped(description) + "' position='" + Numbers(view.position) +
           "' orientation='" + Numbers(orientation) + "' centerOfRotation='" + Numbers(view.centerOfRotation) +
           "' fieldOfView='" + Numbers(view.fieldOfView) + "'/>";
}

}  // namespace player
