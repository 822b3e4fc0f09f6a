#pragma once
// The user's view written as an X3D viewpoint element an author can paste
// into the scene: numbers as X3D files carry them, enough digits to
// reproduce the view and no rounding noise.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace player {

struct UserViewpoint {
    std::string element;  // "Viewpoint" or "OrthoViewpoint"
    std::array<double, 3> position{};
    std::array<double, 4> orientation{};  // axis, angle in radians
    std::array<double, 3> centerOfRotation{};
    std::vector<double> fieldOfView;  // one angle, or an OrthoViewpoint's four edges
    std::string boundDescription;     // of the viewpoint the user moved from
};

// The page's answer: the element name, 10 numbers and the field of view
// (1 number, 4 for an OrthoViewpoint), separated by single spaces, then the
// description, which may hold spaces too. Nothing when it is not so.
std::optional<UserViewpoint> ParseUserViewpoint(std::string_view text);

// `<Viewpoint description='…' position='…' orientation='…'
// centerOfRotation='…' fieldOfView='…'/>`, described as a copy of the bound
// viewpoint so the author tells it from the original.
std::string ViewpointElement(const UserViewpoint& view);

// A number to six significant digits, without exponent; a magnitude below
// a millionth is 0.
std::string X3DNumber(double value);

}  // namespace player
