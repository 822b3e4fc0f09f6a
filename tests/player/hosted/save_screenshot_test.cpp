// File > Save Screenshot's picture: the previewer's running view with the
// real player, written as a PNG of exactly the view's drawing area.

#include "main_frame.h"
#include "screenshot.h"
#include "window_placement.h"

#include "platform/com/component_registration.h"
#include "tests/player/hosted/screen_pixels.h"
#include "tests/previewer/gui/gui_test_app.h"
#include "tests/support/runtime_sandbox.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// The colour of the PNG's pixel at (x, y); none when it cannot be read.
std::optional<Rgb> PngPixel(const std::string& png, int x, int y) {
    const std::string crop = "1x1+" + std::to_string(x) + "+" + std::to_string(y);
    const std::string rgb = RunProgram({"convert", png, "-crop", crop, "-depth", "8", "rgb:-"}).out;
    if (rgb.size() != 3) return std::nullopt;
    return Rgb{static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]), static_cast<unsigned char>(rgb[2])};
}

TEST(SaveScreenshot, WritesTheRunningViewAtItsDrawingSize) {
    HiveSandbox hive;
    RuntimeSandbox runtime;
    TempDir out;
    ASSERT_EQ(com::RegisterServer(PLAYER_COMPONENT_PATH), com::S_OK);
    auto* frame = new pelorinpr::CMainFrame;
    ASSERT_TRUE(frame->LoadFrame());
    frame->SetScenePath((fs::path(PLAYER_FIXTURE_DIR) / "box_on_blue.x3d").string());
    pelorinpr::SetViewDrawingSize(*frame, wxSize(300, 200));
    frame->Show();

    // No player yet: the reason, and no file.
    const std::string png = out / "shot.png";
    EXPECT_EQ(pelorinpr::SaveViewPicture(frame->m_wndView, png, std::chrono::seconds(10)), "no player shows a scene");
    EXPECT_FALSE(fs::exists(png));

    // What lies beside the picture's name is none of its business: not
    // written through, not replaced.
    const std::string victim = out / "victim.txt";
    WriteFile(victim, "not a picture");
    fs::create_symlink(victim, png + ".partial");

    // The box shows red in the middle once drawn.
    std::string reason = "not tried";
    EXPECT_TRUE(PumpUntil(
        [&] {
            if (!frame->m_wndView.Browser().Holds()) return false;
            reason = pelorinpr::SaveViewPicture(frame->m_wndView, png, std::chrono::seconds(10));
            return reason.empty() && Looks(PngPixel(png, 150, 100), kRed);
        },
        std::chrono::seconds(60)))
        << reason;
    EXPECT_EQ(RunProgram({"identify", "-format", "%wx%h", png}).out, "300x200");
    EXPECT_TRUE(Looks(PngPixel(png, 1, 1), kBlue));
    EXPECT_TRUE(Looks(PngPixel(png, 298, 198), kBlue));
    EXPECT_EQ(ReadFile(victim), "not a picture");
    EXPECT_TRUE(fs::is_symlink(png + ".partial"));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(out.Path())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"shot.png", "shot.png.partial", "victim.txt"})) << "no partial file left";

    // A folder that is not there: the reason, and nothing written.
    reason = pelorinpr::SaveViewPicture(frame->m_wndView, out / "missing/shot.png", std::chrono::seconds(10));
    EXPECT_NE(reason.find("cannot write " + out / "missing/shot.png"), std::string::npos) << reason;
    EXPECT_FALSE(fs::exists(out / "missing"));
    delete frame;
}

}  // namespace
