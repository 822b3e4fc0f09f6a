#pragma once
// The inspection views a player instance draws its scenes with, and how the
// page is told them. No toolkit.

#include <optional>
#include <string>
#include <string_view>

namespace player {

struct InspectionViews {
    std::string shading = "GOURAUD";  // one of the page's shadings (kShading... of inspection.h)
    bool boundingBoxes = false;
    bool axes = false;

    bool operator==(const InspectionViews&) const = default;
};

// The shading by X_ITE's name; none for a name it does not have.
std::optional<std::string> ShadingNamed(std::string_view name);

// As the page's setInspection reads them.
std::string InspectionViewsJson(const InspectionViews& views);

}  // namespace player
