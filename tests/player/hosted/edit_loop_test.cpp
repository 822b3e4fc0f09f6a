// An author's edit loop with the real previewer and player: the scene file
// is saved again and again, broken, hung or fine, and reloads come fast. The
// previewer never crashes, never stays hung, keeps the navigated view and
// shows the next good save.

#include "tests/player/hosted/running_previewer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace {

using namespace testing_support;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const fs::path kFixtures = PLAYER_FIXTURE_DIR;
const fs::path kArtifacts = fs::path(ARTIFACT_DIR) / "player";
// Command numbers are kept as text because Send takes them that way.
constexpr const char* kFileReload = "32771";
constexpr const char* kFileReloadOnChange = "32772";
constexpr const char* kFileExit = "57665";

// Saved as editors save: written beside, renamed over.
void Save(const fs::path& scene, const std::string& text) {
    // The temporary file lies in the scene's own folder because a rename replaces its target in
    // one step only within one file system. The previewer then finds the old text or the new one,
    // never a part.
    const fs::path written = scene.parent_path() / ".saving";
    // The stream is a temporary object, so it is flushed and closed at the end of this statement,
    // before the rename.
    std::ofstream(written, std::ios::binary) << text;
    fs::rename(written, scene);
}

// The previewer's web processes: its children running the page.
std::vector<int> WebProcesses(int previewer) {
    std::vector<int> pids;
    // -P keeps to direct children and -f matches the whole command line. pgrep prints one number
    // per line, and nothing when there is no match, which gives an empty list.
    std::istringstream lines(RunProgram({"pgrep", "-P", std::to_string(previewer), "-f", "WebKitWebProcess"}).out);
    for (std::string line; std::getline(lines, line);) pids.push_back(std::stoi(line));
    return pids;
}

// Signal 0 delivers nothing and only checks that the process can be signalled. A process that has
// ended but was not yet collected by its parent still counts as there.
bool Gone(int pid) { return ::kill(pid, 0) != 0; }

// The web processes the trace names, in the order their pages' processes came up.
std::vector<int> TracedWebProcesses(const std::string& trace) {
    std::vector<int> pids;
    const std::string told = "pelorin-player: web process ";
    for (std::size_t at = trace.find(told); at != std::string::npos; at = trace.find(told, at + 1)) {
        // stoi stops at the first character that is no digit, so the rest of the trace does no
        // harm: "web process 4711" and a line break give 4711.
        pids.push_back(std::stoi(trace.substr(at + told.size())));
    }
    return pids;
}

// The colour at the grab's corner, where the sky shows.
Rgb SkyOf(const std::string& grab) {
    // The first three bytes are the first pixel's red, green and blue, so the grab must not be
    // empty. The casts keep a byte such as 0xFF at 255 where char is signed, instead of -1.
    return Rgb{static_cast<std::uint8_t>(grab[0]), static_cast<std::uint8_t>(grab[1]),
               static_cast<std::uint8_t>(grab[2])};
}

constexpr Rgb kNoticePage{255, 255, 255};

class EditLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running.
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
        Save(scene, ReadFile(kFixtures / "box_on_blue.x3d"));
    }

    TempDir dir;
    // Built from dir, so it has to be declared after it.
    const fs::path scene = dir / "scene.x3d";
};

TEST_F(EditLoop, AHungScriptIsStoppedTheMenuAnswersAndTheNextGoodSaveIsShown) {
    // Replaces the scene from SetUp before the previewer starts, so the hung script is the first
    // thing it loads. The 60 s wait leaves room for the player's own limit of 30 s.
    Save(scene, ReadFile(kFixtures / "hung_script.x3d"));
    RunningPreviewer previewer(scene);
    ASSERT_TRUE(WaitUntil([&] { return Occurrences(previewer.Trace(), "did not return within") > 0; }, 60s))
        << previewer.Trace();
    // The notice is dark text on a light page, where the scene's sky was yellow.
    EXPECT_TRUE(previewer.WaitForView([](const std::string& view) { return Looks(SkyOf(view), kNoticePage); }))
        << "the view says the script was stopped";
    previewer.Save(kArtifacts / "hung-script.png");
    EXPECT_EQ(Occurrences(previewer.Trace(), "pelorin-player: failed The scene's script did not return within 30 s"),
              1u)
        << previewer.Trace();

    // The window's commands are handled meanwhile: Reload on Change off and on again.
    ASSERT_EQ(previewer.Send(kFileReloadOnChange, "0").status, 0);
    // The command toggles, so a second one brings the setting back to on; the stored value looked
    // for below is the one after both.
    ASSERT_EQ(previewer.Send(kFileReloadOnChange, "0").status, 0);
    const auto hive = previewer.Hive();
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (const auto& entry : fs::recursive_directory_iterator(hive)) {
                // The setting is a file of its own in the hive, holding the text with its closing
                // zero byte. The explicit length 2 keeps that byte; a plain "1" would compare
                // unequal.
                if (entry.path().filename() == "ReloadOnChange") return ReadFile(entry.path()) == std::string("1\0", 2);
            }
            return false;
        },
        30s));

    // Taken before the save, so the printed time covers noticing the change, loading and drawing.
    // It is reported, not checked.
    const auto saved = std::chrono::steady_clock::now();
    Save(scene, ReadFile(kFixtures / "box_on_blue.x3d"));
    ASSERT_TRUE(WaitUntil([&] { return Occurrences(previewer.Trace(), "pelorin-player: drawn") > 0; }, 60s))
        << previewer.Trace();
    const auto shown = previewer.WaitForView([](const std::string& view) { return Looks(SkyOf(view), kBlue); });
    std::printf("good save shown %.1f s after the save\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - saved).count());
    EXPECT_TRUE(shown) << previewer.Trace();

    // Listed while the previewer still runs, since they are found as its children; after its exit
    // they could no longer be found that way.
    const std::vector<int> web = WebProcesses(previewer.Process().Pid());
    ASSERT_EQ(previewer.Send(kFileExit, "0").status, 0);
    EXPECT_EQ(previewer.Process().Wait(), 0);
    for (const int pid : web) EXPECT_TRUE(WaitUntil([&] { return Gone(pid); }, 10s)) << "web process " << pid;
}

TEST_F(EditLoop, ABrokenSaveBetweenTwoGoodOnesKeepsTheNavigatedView) {
    RunningPreviewer previewer(scene);
    ASSERT_TRUE(previewer.WaitForLoads(1)) << previewer.Trace();
    // The picture after the drag is the reference that the view after the good save is compared
    // with.
    const auto navigated = previewer.TurnByDrag();
    ASSERT_TRUE(navigated) << "the drag turned the view";

    const std::string good = ReadFile(scene);
    // Half of the text lacks the closing tags, so it is no well-formed XML and the load must fail.
    Save(scene, good.substr(0, good.size() / 2));
    ASSERT_TRUE(WaitUntil([&] { return Occurrences(previewer.Trace(), "pelorin-player: failed") > 0; }, 60s))
        << previewer.Trace();
    Save(scene, good);
    // The first load already left one "drawn" in the trace, which covers the whole run, so the
    // good save is the second.
    ASSERT_TRUE(WaitUntil([&] { return Occurrences(previewer.Trace(), "pelorin-player: drawn") > 1; }, 60s))
        << previewer.Trace();
    // A small difference is allowed instead of asking for equal pictures. The wait gives the view
    // time to settle after the trace says "drawn".
    const auto kept =
        previewer.WaitForView([&](const std::string& view) { return Difference(*navigated, view) < 0.002; });
    previewer.Save(kArtifacts / "after-broken-save.png");
    EXPECT_TRUE(kept) << "differs by " << Difference(*navigated, previewer.Grab());

    ASSERT_EQ(previewer.Send(kFileExit, "0").status, 0);
    EXPECT_EQ(previewer.Process().Wait(), 0);
}

TEST_F(EditLoop, ASceneWithoutAViewpointKeepsTheNavigatedViewOnSaveAndOnReload) {
    Save(scene, ReadFile(kFixtures / "box_without_viewpoint.x3d"));
    RunningPreviewer previewer(scene);
    ASSERT_TRUE(previewer.WaitForLoads(1)) << previewer.Trace();
    const auto navigated = previewer.TurnByDrag();
    ASSERT_TRUE(navigated) << "the drag turned the view";

    const struct {
        const char* how;
        // A failed ASSERT inside one of these functions leaves only that function; the wait in the
        // loop still runs and then ends the test.
        std::function<void()> reload;
    } reloads[] = {
        {"saved", [&] { Save(scene, ReadFile(scene)); }},
        {"File > Reload", [&] { ASSERT_EQ(previewer.Send(kFileReload, "0").status, 0); }},
    };
    // Counts the loads expected so far: 1 from the start, 2 after the save, 3 after File > Reload.
    // Saving the same text again must count as a change too.
    std::size_t loads = 1;
    for (const auto& reload : reloads) {
        SCOPED_TRACE(reload.how);
        reload.reload();
        ++loads;
        ASSERT_TRUE(WaitUntil([&] { return Occurrences(previewer.Trace(), "pelorin-player: drawn") >= loads; }, 60s))
            << previewer.Trace();
        const auto kept =
            previewer.WaitForView([&](const std::string& view) { return Difference(*navigated, view) < 0.002; });
        EXPECT_TRUE(kept) << "differs by " << Difference(*navigated, previewer.Grab());
    }
    previewer.Save(kArtifacts / "no-viewpoint-after-reload.png");

    ASSERT_EQ(previewer.Send(kFileExit, "0").status, 0);
    EXPECT_EQ(previewer.Process().Wait(), 0);
}

// The first page has no spare page behind it; a reload's page has one, and
// the next reload shows the scene in it while each page shown before ends.
TEST_F(EditLoop, AReloadLeavesASparePageThatTheNextReloadShowsTheSceneIn) {
    RunningPreviewer previewer(scene);
    ASSERT_TRUE(previewer.WaitForLoads(1)) << previewer.Trace();
    ASSERT_EQ(previewer.Send(kFileReload, "0").status, 0);
    ASSERT_TRUE(previewer.WaitForLoads(2)) << previewer.Trace();
    std::vector<int> pages;
    // The list is assigned inside the condition, so after success it holds the processes of the
    // poll that found at least three.
    ASSERT_TRUE(WaitUntil([&] { return (pages = TracedWebProcesses(previewer.Trace())).size() >= 3; }, 60s))
        << previewer.Trace();
    // Waits until the third page is ready as well, not merely its process up, so that the next
    // reload has a finished spare to use.
    ASSERT_TRUE(WaitUntil([&] { return Occurrences(previewer.Trace(), "pelorin-player: ready") >= 3; }, 60s))
        << previewer.Trace();
    // Relies on the trace's order: the page of the start, the page of the first reload, then the
    // spare made behind it.
    const int first = pages[0], reloaded = pages[1], spare = pages[2];
    EXPECT_TRUE(WaitUntil([&] { return Gone(first); }, 10s)) << "the first page's web process " << first;

    ASSERT_EQ(previewer.Send(kFileReload, "0").status, 0);
    ASSERT_TRUE(previewer.WaitForLoads(3)) << previewer.Trace();
    const bool gone = WaitUntil([&] { return Gone(reloaded); }, 10s);
    // Taken after the wait for the reloaded page's end, so the spare is seen to outlive the page
    // it replaced.
    const std::vector<int> running = WebProcesses(previewer.Process().Pid());
    EXPECT_TRUE(gone) << "the reloaded page's web process " << reloaded;
    EXPECT_NE(std::find(running.begin(), running.end(), spare), running.end())
        << "the spare's web process " << spare << " shows the scene: " << previewer.Trace();
    ASSERT_EQ(previewer.Send(kFileExit, "0").status, 0);
    EXPECT_EQ(previewer.Process().Wait(), 0);
}

TEST_F(EditLoop, TenReloadsInASecondThenExitEndCleanly) {
    RunningPreviewer previewer(scene);
    ASSERT_TRUE(previewer.WaitForLoads(1)) << previewer.Trace();
    // Ten commands 100 ms apart, with no wait for a load between them, so a reload can arrive
    // while an earlier one is under way. Exit follows in the same manner, and status 0 shows that
    // the previewer ended normally.
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(previewer.Send(kFileReload, "0").status, 0);
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(previewer.Send(kFileExit, "0").status, 0);
    EXPECT_EQ(previewer.Process().Wait(), 0) << previewer.Trace();
}

}  // namespace
