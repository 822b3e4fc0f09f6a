#pragma once
// Reading what is on the screen, as a user sees it: ImageMagick's import
// grabs a point of the display.

#include "tests/previewer/child_process.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace testing_support {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The colour at screen position (x, y); none when the display cannot be read.
inline std::optional<Rgb> ScreenPixel(int x, int y) {
    const Finished grabbed = RunProgram({"import", "-silent", "-window", "root", "-crop",
                                         "1x1+" + std::to_string(x) + "+" + std::to_string(y), "-depth", "8", "rgb:-"});
    if (grabbed.status != 0 || grabbed.out.size() < 3) return std::nullopt;
    const auto byte = [&](int i) { return static_cast<int>(static_cast<std::uint8_t>(grabbed.out[i])); };
    return Rgb{byte(0), byte(1), byte(2)};
}

// Near enough to a pure colour, whatever shading and dithering do to it.
inline bool Looks(const std::optional<Rgb>& seen, const Rgb& wanted) {
    if (!seen) return false;
    const auto near = [](int a, int b) { return (a > 127) == (b > 127); };
    return near(seen->r, wanted.r) && near(seen->g, wanted.g) && near(seen->b, wanted.b);
}

inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};

}  // namespace testing_support
