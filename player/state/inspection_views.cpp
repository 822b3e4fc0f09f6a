#include "inspection_views.h"

#include <algorithm>
#include <array>

namespace player {

std::optional<std::string> ShadingNamed(std::string_view name) {
    static constexpr std::array<std::string_view, 5> kShadings = {"PHONG", "GOURAUD", "FLAT", "WIREFRAME", "POINT"};
    if (std::find(kShadings.begin(), kShadings.end(), name) == kShadings.end()) return std::nullopt;
    return std::string(name);
}

std::string InspectionViewsJson(const InspectionViews& views) {
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    // The shading is one of a few plain words: nothing in it needs escaping.
    return std::string(R"({"shading":")") + views.shading + R"(","boundingBoxes":)" + flag(views.boundingBoxes) +
           R"(,"axes":)" + flag(views.axes) + "}";
}

}  // namespace player
