// --viewpoint in the previewer's window with the real player: the scene
// first shows the named viewpoint; a name the scene lacks is told.

#include "main_frame.h"
#include "screenshot.h"

#include "platform/com/component_registration.h"
#include "tests/player/hosted/screen_pixels.h"
#include "tests/previewer/gui/gui_test_app.h"
#include "tests/support/runtime_sandbox.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// gtest builds a new fixture for each test, members before SetUp, so the player is registered with
// both sandboxes already in place.
class StartViewpoint : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(com::RegisterServer(PLAYER_COMPONENT_PATH), com::S_OK); }
    void TearDown() override {
        // The cast gives null when no frame came up, and deleting null does nothing. The top
        // window is then cleared so the next test cannot find the deleted frame through the app.
        delete dynamic_cast<pelorinpr::CMainFrame*>(TestApp().GetTopWindow());
        TestApp().SetTopWindow(nullptr);
    }
    // Waits for the view's middle to show `colour`, reading it from the
    // view's own picture.
    bool MiddleBecomes(const Rgb& colour) {
        const std::string png = out / "view.png";
        return PumpUntil(
            [&] {
                // Looked up again on each poll, since the frame may not exist yet. A false return
                // only means another round until the 60 seconds are over.
                auto* frame = dynamic_cast<pelorinpr::CMainFrame*>(TestApp().GetTopWindow());
                if (frame == nullptr) return false;
                if (!pelorinpr::SaveViewPicture(frame->m_wndView, png, std::chrono::seconds(10)).empty()) return false;
                // Crops the picture to its centre pixel and writes it raw, three bytes at 8 bits a
                // channel. Any other length means convert gave no pixel, and the poll goes on.
                const std::string rgb = RunProgram({"convert", png, "-gravity", "center", "-crop", "1x1+0+0",
                                                    "-depth", "8", "rgb:-"})
                                            .out;
                // Where char is signed, a byte of 255 would otherwise read as -1 and match no
                // colour.
                return rgb.size() == 3 && Looks(Rgb{static_cast<unsigned char>(rgb[0]),
                                                    static_cast<unsigned char>(rgb[1]),
                                                    static_cast<unsigned char>(rgb[2])},
                                                colour);
            },
            std::chrono::seconds(60));
    }

    HiveSandbox hive;
    RuntimeSandbox runtime;
    TempDir out;
    const std::string scene = (fs::path(PLAYER_FIXTURE_DIR) / "two_viewpoints.x3d").string();
};

TEST_F(StartViewpoint, TheNamedViewpointIsShownFirst) {
    ASSERT_TRUE(TestApp().Start({"pelorinpr", "--viewpoint", "Aside", scene}));
    EXPECT_TRUE(MiddleBecomes(kGreen));
}

TEST_F(StartViewpoint, ANameTheSceneLacksIsToldAndTheSceneShowsAsAuthored) {
    // Standard error, where the previewer tells it, into a file for the test.
    TempDir err;
    std::fflush(stderr);
    // Keeps the real standard error open under another descriptor, since freopen closes the
    // stream's own.
    const int saved = ::dup(2);
    std::FILE* captured = std::freopen((err / "err").c_str(), "w", stderr);
    ASSERT_NE(captured, nullptr);
    ASSERT_TRUE(TestApp().Start({"pelorinpr", "--viewpoint", "Lobby", scene}));
    const bool told = PumpUntil(
        [&] {
            std::fflush(stderr);
            return ReadFile(err / "err").find("pelorinpr: the scene has no viewpoint \"Lobby\"\n") != std::string::npos;
        },
        std::chrono::seconds(60));
    // Flushed before descriptor 2 is put back, so that buffered text still lands in the file read
    // below.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    EXPECT_TRUE(told) << ReadFile(err / "err");
    EXPECT_TRUE(MiddleBecomes(kRed));
}

}  // namespace
