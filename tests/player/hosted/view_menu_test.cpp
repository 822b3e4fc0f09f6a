// The View menu of the real previewer with the real player, as a user
// drives it: keys and menu items change the viewpoint, a copied view pasted
// into the scene shows the same picture, the menu's commands reach the
// scene. Each run has a display of its own.

#include "tests/player/hosted/running_previewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace testing_support;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const fs::path kFixtures = PLAYER_FIXTURE_DIR;
const fs::path kArtifacts = fs::path(ARTIFACT_DIR) / "previewer";
constexpr const char* kViewAuthored = "32775";
constexpr const char* kViewHeadlight = "32778";
constexpr const char* kFileExit = "57665";
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// The colour in the middle of a grab of the view's middle (240 x 150).
Rgb CentreOf(const std::string& grab) {
    const std::size_t at = (75 * 240 + 120) * 3;
    const auto byte = [&](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(grab[at + i])); };
    return Rgb{byte(0), byte(1), byte(2)};
}

// Keys as a user types them, to the window with the focus.
void Keys(RunningPreviewer& previewer, std::initializer_list<const char*> keys) {
    RunProgram({"xdotool", "windowfocus", "--sync", previewer.Window()});
    for (const char* key : keys) {
        RunProgram({"xdotool", "key", key});
        std::this_thread::sleep_for(150ms);
    }
}

bool ComesToShow(RunningPreviewer& previewer, const Rgb& colour) {
    return previewer.WaitForView([&](const std::string& view) { return Looks(CentreOf(view), colour); }).has_value();
}

TEST(ViewMenu, KeysAndTheViewpointsSubmenuChangeTheViewpointWithoutAClickInTheView) {
    RunningPreviewer previewer(kFixtures / "three_viewpoints.x3d");
    ASSERT_TRUE(previewer.WaitForLoads(1)) << previewer.Trace();
    ASSERT_TRUE(ComesToShow(previewer, kRed));

    const struct {
        const char* key;
        Rgb centre;
    } steps[] = {{"End", kBlue}, {"Prior", kGreen}, {"Home", kRed}, {"Next", kGreen}, {"Next", kBlue}, {"Next", kRed}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        Keys(previewer, {step.key});
        EXPECT_TRUE(ComesToShow(previewer, step.centre)) << "centre " << CentreOf(previewer.Grab());
    }

    // View > Viewpoints, the third item: the bound one is checked in the grab.
    Keys(previewer, {"alt+v", "v", "Down", "Down"});
    std::this_thread::sleep_for(500ms);
    fs::create_directories(kArtifacts);
    Import({"-window", "root", (kArtifacts / "view-menu-viewpoints.png").string()});
    Keys(previewer, {"Return"});
    EXPECT_TRUE(ComesToShow(previewer, kBlue)) << "centre " << CentreOf(previewer.Grab());

    // After a click in the view the keys are still the frame's, taken once.
    previewer.Drag(0, 0);
    Keys(previewer, {"Next"});
    EXPECT_TRUE(ComesToShow(previewer, kRed)) << "centre " << CentreOf(previewer.Grab());

    ASSERT_EQ(previewer.Send(kFileExit, "0").status, 0);
    EXPECT_EQ(previewer.Process().Wait(), 0);
}

TEST(ViewMenu, ACopiedViewPastedAsTheScenesFirstViewpointShowsTheSamePicture) {
    // The view beside a viewpoint, and the default view of a scene with none.
    for (const char* fixture : {"box_on_blue.x3d", "box_without_viewpoint.x3d"}) {
        SCOPED_TRACE(fixture);
        const fs::path original = kFixtures / fixture;
        std::optional<std::string> navigated;
        std::string copied;
        {
            RunningPreviewer previewer(original);
            ASSERT_TRUE(previewer.WaitForLoads(1)) << previewer.Trace();
            navigated = previewer.TurnByDrag();
            ASSERT_TRUE(navigated) << "the drag turned the view";
            Keys(previewer, {"ctrl+shift+c"});
            ASSERT_TRUE(WaitUntil(
                [&] {
                    copied = RunProgram({"xclip", "-o", "-selection", "clipboard"}).out;
                    return copied.starts_with("<Viewpoint ");
                },
                30s))
                << "clipboard: " << copied;
            ASSERT_EQ(previewer.Send(kFileExit, "0").status, 0);
            EXPECT_EQ(previewer.Process().Wait(), 0);
        }
        std::printf("copied: %s\n", copied.c_str());

        TempDir dir;
        std::string scene = ReadFile(original);
        scene.insert(scene.find("<Scene>") + 7, "\n    " + copied);
        const fs::path pasted = dir / "pasted.x3d";
        std::ofstream(pasted) << scene;

        RunningPreviewer fresh(pasted);
        ASSERT_TRUE(fresh.WaitForLoads(1)) << fresh.Trace();
        const std::string shown = fresh.GrabAtRest();
        const double difference = Difference(*navigated, shown);
        std::printf("the pasted viewpoint's picture differs from the navigated one in %.4f of its bytes\n", difference);
        EXPECT_LT(difference, 0.01);
        ASSERT_EQ(fresh.Send(kFileExit, "0").status, 0);
        EXPECT_EQ(fresh.Process().Wait(), 0);
    }
}

TEST(ViewMenu, HeadlightAndBackToAuthoredViewFromTheMenusCommands) {
    RunningPreviewer previewer(kFixtures / "headlit_box.x3d");
    ASSERT_TRUE(previewer.WaitForLoads(1)) << previewer.Trace();
    ASSERT_TRUE(ComesToShow(previewer, kWhite));
    const std::string authored = previewer.GrabAtRest();

    ASSERT_EQ(previewer.Send(kViewHeadlight, "0").status, 0);
    EXPECT_TRUE(ComesToShow(previewer, kBlack)) << "the box has no light but the headlight";
    ASSERT_EQ(previewer.Send(kViewHeadlight, "0").status, 0);
    EXPECT_TRUE(ComesToShow(previewer, kWhite));

    ASSERT_TRUE(previewer.TurnByDrag());
    ASSERT_EQ(previewer.Send(kViewAuthored, "0").status, 0);
    EXPECT_TRUE(previewer.WaitForView([&](const std::string& view) { return Difference(authored, view) < 0.002; }))
        << "differs by " << Difference(authored, previewer.Grab());

    ASSERT_EQ(previewer.Send(kFileExit, "0").status, 0);
    EXPECT_EQ(previewer.Process().Wait(), 0);
}

}  // namespace
