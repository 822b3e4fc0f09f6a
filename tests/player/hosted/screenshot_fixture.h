#pragma once
// The real previewer run for a picture (--screenshot, --check), each test
// with settings, folders and a registered player of its own, and the
// pictures it writes read back.

#include "tests/player/hosted/screen_pixels.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_dir.Path() / "run");
        std::filesystem::permissions(m_dir.Path() / "run", std::filesystem::perms::owner_all);
        m_env = {{"PELORIN_HIVE", m_dir / "hive"},
                 {"XDG_RUNTIME_DIR", m_dir / "run"},
                 {"XDG_DATA_HOME", m_dir / "data"},
                 {"XDG_CONFIG_HOME", m_dir / "config"}};
        const Finished registered = RunProgram({REGCOMPONENT_PATH, PLAYER_COMPONENT_PATH}, m_env);
        ASSERT_EQ(registered.status, 0) << registered.err;
    }

    // The previewer run to its end with these arguments; status -1 when it
    // did not end within a bound far above any --timeout used here.
    Finished Run(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{PELORINPR_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ChildProcess previewer(argv, m_env);
        const auto status = previewer.Wait(std::chrono::seconds(120));
        return {status.value_or(-1), previewer.Out(), previewer.Err()};
    }
    std::string Out(const std::string& name) const { return m_dir / name; }

    TempDir m_dir;
    Environment m_env;
};

// The size of a PNG file, "WIDTHxHEIGHT".
inline std::string PngSize(const std::string& png) {
    return RunProgram({"identify", "-format", "%wx%h", png}).out;
}

// The colour of the PNG's pixel at (x, y).
inline Rgb PngPixel(const std::string& png, int x, int y) {
    const std::string crop = "1x1+" + std::to_string(x) + "+" + std::to_string(y);
    const std::string rgb = RunProgram({"convert", png, "-crop", crop, "-depth", "8", "rgb:-"}).out;
    if (rgb.size() != 3) return Rgb{-1, -1, -1};
    return Rgb{static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]), static_cast<unsigned char>(rgb[2])};
}

// A whole PNG's pixels, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::string rgb;  // three bytes a pixel

    Rgb At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return Rgb{-1, -1, -1};
        const auto byte = [&](std::size_t i) {
            return static_cast<int>(static_cast<unsigned char>(rgb[(static_cast<std::size_t>(y) * width + x) * 3 + i]));
        };
        return Rgb{byte(0), byte(1), byte(2)};
    }
};

inline Picture ReadPicture(const std::string& png) {
    Picture picture;
    const std::string size = PngSize(png);
    if (std::sscanf(size.c_str(), "%dx%d", &picture.width, &picture.height) != 2) return {};
    picture.rgb = RunProgram({"convert", png, "-depth", "8", "rgb:-"}).out;
    if (picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3) return {};
    return picture;
}

}  // namespace testing_support
