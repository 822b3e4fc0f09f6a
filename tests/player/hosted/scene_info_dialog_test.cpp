// View > Scene Information as a user opens it: Ctrl+I in the real
// previewer with the real player shows the dialog, its Copy button puts
// the text on the clipboard (read with xclip), Close closes it. The
// buttons are clicked: a dialog on a display with no window manager gets
// no keys.

#include "tests/player/hosted/running_previewer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace testing_support;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const fs::path kFixtures = PLAYER_FIXTURE_DIR;
const fs::path kArtifacts = fs::path(ARTIFACT_DIR) / "previewer";
constexpr const char* kFileExit = "57665";

// The previewer's visible window named `name` exactly, "" for none.
std::string WindowNamed(RunningPreviewer& previewer, const std::string& name) {
    const Finished found = RunProgram({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                                       std::to_string(previewer.Process().Pid()), "--name", "^" + name + "$"});
    return found.out.substr(0, found.out.find('\n'));
}

// A click `inset` pixels in from the left (or, when negative, the right)
// edge of `window`, and as far up from its bottom: where its row of
// buttons starts or ends.
void ClickNearBottom(const std::string& window, int inset) {
    const Finished geometry = RunProgram({"xdotool", "getwindowgeometry", "--shell", window});
    const auto value = [&](const std::string& key) {
        const std::size_t at = geometry.out.find(key + "=");
        return std::stoi(geometry.out.substr(at + key.size() + 1));
    };
    const int x = inset >= 0 ? value("X") + inset : value("X") + value("WIDTH") + inset;
    const int y = value("Y") + value("HEIGHT") - std::abs(inset);
    RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

TEST(SceneInfoDialog, CtrlIShowsWhatTheSceneHoldsAndCopyPutsItOnTheClipboard) {
    RunningPreviewer previewer(kFixtures / "scene_info" / "main.x3d");
    ASSERT_TRUE(previewer.WaitForLoads(1)) << previewer.Trace();
    RunProgram({"sh", "-c", "printf before | xclip -i -selection clipboard"});

    RunProgram({"xdotool", "windowfocus", "--sync", previewer.Window()});
    RunProgram({"xdotool", "key", "ctrl+i"});
    std::string dialog;
    ASSERT_TRUE(WaitUntil([&] { return !(dialog = WindowNamed(previewer, "Scene Information")).empty(); }, 60s))
        << previewer.Trace();

    ClickNearBottom(dialog, 20);
    std::string copied;
    EXPECT_TRUE(WaitUntil(
        [&] {
            copied = RunProgram({"xclip", "-o", "-selection", "clipboard"}).out;
            return copied != "before" && !copied.empty();
        },
        30s));
    for (const char* part : {"Scene: ", "main.x3d\nLoad time: ", "Shapes: 5\nTriangles: 26\nLines: 3\nPoints: 5\n",
                             "  ImageTexture Red texture.png, 4 x 2 pixels\n", "Inlines: 1\n  inlined.x3d\n",
                             "Viewpoints: 2\nLights: 1\nBounding box: size 10 5 0, centre 1 0.5 0\n"}) {
        EXPECT_NE(copied.find(part), std::string::npos) << part << "\nnot in\n" << copied;
    }
    fs::create_directories(kArtifacts);
    Import({"-window", dialog, (kArtifacts / "scene_info_dialog.png").string()});

    ClickNearBottom(dialog, -20);
    EXPECT_TRUE(WaitUntil([&] { return WindowNamed(previewer, "Scene Information").empty(); }, 30s));
    ASSERT_EQ(previewer.Send(kFileExit, "0").status, 0);
    EXPECT_EQ(previewer.Process().Wait(), 0);
}

}  // namespace
