#pragma once
// Reading what is on the screen, as a user sees it: ImageMagick's import
// grabs a window of the display, or a point of it.

#include "tests/support/child_process.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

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

// ImageMagick's import with these arguments; what it wrote to its standard
// output. A grab that fails ends the test with the reason: taken as an empty
// picture it would read as one that differs. The bound is there because
// import waits for ever for a window that has gone.
inline std::string Import(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"timeout", "-k", "5", "20", "import", "-silent"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const Finished grabbed = RunProgram(argv);
    if (grabbed.status == 0) return grabbed.out;
    std::string command = "import";
    for (const std::string& argument : arguments) command += " " + argument;
    const std::string how = grabbed.status == 124 ? " did not end within 20 s"
                                                  : " failed with status " + std::to_string(grabbed.status);
    throw std::runtime_error("cannot grab the screen: " + command + how + ": " + grabbed.err);
}

// The colour at screen position (x, y).
inline Rgb ScreenPixel(int x, int y) {
    const std::string point = "1x1+" + std::to_string(x) + "+" + std::to_string(y);
    const std::string grabbed = Import({"-window", "root", "-crop", point, "-depth", "8", "rgb:-"});
    if (grabbed.size() != 3) {
        throw std::runtime_error("the screen has no point " + std::to_string(x) + "," + std::to_string(y));
    }
    const auto byte = [&](int i) { return static_cast<int>(static_cast<std::uint8_t>(grabbed[i])); };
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
