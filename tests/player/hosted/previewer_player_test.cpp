// The previewer with the real player, as a user runs it: the view kept
// across File > Reload, the web process killed under it, every corpus file
// opened. Runs on the display of the suite (xvfb-run).

#include "tests/player/hosted/running_previewer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const fs::path kFixtures = PLAYER_FIXTURE_DIR;
const fs::path kArtifacts = fs::path(ARTIFACT_DIR) / "player";
constexpr const char* kFileReload = "32771";
constexpr const char* kFileExit = "57665";

TEST(PreviewerWithRealPlayer, NavigatedViewIsRedrawnTheSameAfterFileReload) {
    // saves tells whether the run's trace must hold exactly one avatar line or none. The navigated
    // view has to come back in all three cases, so it must not depend on that line being written.
    const struct {
        const char* scene;
        bool saves;
    } cases[] = {
        {"box_with_contract.x3d", true},
        {"box_on_blue.x3d", false},
        {"box_contract_missing.x3d", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        RunningPreviewer previewer(kFixtures / c.scene);
        ASSERT_TRUE(previewer.WaitForLoads(1)) << previewer.Trace();
        // Holds the picture after the drag, which is the reference for the reloaded view. Without
        // a visible turn the comparison would prove nothing, hence the ASSERT.
        const auto navigated = previewer.TurnByDrag();
        ASSERT_TRUE(navigated) << "the drag turned the view";

        ASSERT_EQ(previewer.Send(kFileReload, "0").status, 0);
        // Loads are counted from the start of the previewer: the first is the opening of the
        // scene, the second the reload.
        ASSERT_TRUE(previewer.WaitForLoads(2)) << previewer.Trace();
        // The restore comes half a second after the new player's first paint.
        const auto reloaded =
            previewer.WaitForView([&](const std::string& view) { return Difference(*navigated, view) < 0.002; });
        // Saved before the result is checked, so the picture is there to look at whether the view
        // matched or not.
        previewer.Save(kArtifacts / (std::string("reloaded-") + c.scene + ".png"));
        EXPECT_TRUE(reloaded) << "differs by " << Difference(*navigated, previewer.Grab());
        EXPECT_EQ(Occurrences(previewer.Trace(), "pelorin-player: avatar"), c.saves ? 1u : 0u) << previewer.Trace();

        ASSERT_EQ(previewer.Send(kFileExit, "0").status, 0);
        EXPECT_EQ(previewer.Process().Wait(), 0);
    }
}

TEST(PreviewerWithRealPlayer, KilledWebProcessIsReportedAndReloadShowsTheSceneAgain) {
    RunningPreviewer previewer(kFixtures / "box_on_blue.x3d");
    ASSERT_TRUE(previewer.WaitForLoads(1)) << previewer.Trace();
    // The undisturbed picture serves twice: the message after the kill must differ from it by more
    // than 0.5, and the reloaded scene must match it to within 0.002.
    const std::string shown = previewer.GrabAtRest();
    // -P limits the search to direct children of this previewer, so web processes of other
    // programs are left alone, and -f matches against the whole command line. pgrep returns a
    // non-zero status when nothing matches.
    const Finished web = RunProgram({"pgrep", "-P", std::to_string(previewer.Process().Pid()), "-f", "WebKitWebProcess"});
    ASSERT_EQ(web.status, 0) << "the page runs in a web process of the previewer";
    // Takes the first line of the output only, so one process is killed even if several are
    // listed. SIGKILL cannot be caught, so the web process gets no chance to report its own end.
    for (const std::string& pid : {web.out.substr(0, web.out.find('\n'))}) ::kill(std::stoi(pid), SIGKILL);

    ASSERT_TRUE(WaitUntil([&] { return Occurrences(previewer.Trace(), "pelorin-player: gone") == 1; },
                          std::chrono::seconds(20)))
        << previewer.Trace();
    EXPECT_TRUE(previewer.WaitForView([&](const std::string& view) { return Difference(shown, view) > 0.5; }))
        << "the view says the player stopped";
    previewer.Save(kArtifacts / "web-process-killed.png");
    EXPECT_TRUE(previewer.Process().Running());

    ASSERT_EQ(previewer.Send(kFileReload, "0").status, 0);
    ASSERT_TRUE(previewer.WaitForLoads(2)) << previewer.Trace();
    EXPECT_TRUE(previewer.WaitForView([&](const std::string& view) { return Difference(shown, view) < 0.002; }))
        << previewer.Trace();
    ASSERT_EQ(previewer.Send(kFileExit, "0").status, 0);
    EXPECT_EQ(previewer.Process().Wait(), 0);
}

// Thick lines are what this machine's software driver fails to compile
// (its web process aborts): the window lives on and shows the scene again,
// and File > Reload and File > Exit still work.
TEST(PreviewerWithRealPlayer, FailedGraphicsDriverLeavesTheWindowShowingTheScene) {
    RunningPreviewer previewer(kFixtures / "thick_lines.x3d");
    // The end of the previewer also counts, so a crash ends the wait at once instead of using up
    // the 60 seconds.
    const auto drawnOrGone = [&] {
        const std::string trace = previewer.Trace();
        return Occurrences(trace, "pelorin-player: drawn") > 0 || Occurrences(trace, "pelorin-player: gone") > 0 ||
               !previewer.Process().Running();
    };
    ASSERT_TRUE(WaitUntil(drawnOrGone, std::chrono::seconds(60))) << previewer.Trace();
    const std::string shownAgain = "warning: The graphics driver failed while drawing the scene: LLVM ERROR: ";
    // No gone line means that the driver coped, and then there is no recovery to test.
    if (Occurrences(previewer.Trace(), "pelorin-player: gone") == 0) {
        GTEST_SKIP() << "this machine's graphics driver draws thick lines";
    }
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string trace = previewer.Trace();
            // Only a drawn line after the warning counts, as one from before the failure would say
            // nothing about the recovery. The test for npos comes first because its result is the
            // start of the second search. An exit of the previewer ends the wait too, and the
            // ASSERT after it tells the two outcomes apart.
            return !previewer.Process().Running() ||
                   (trace.find(shownAgain) != std::string::npos &&
                    trace.find("pelorin-player: drawn", trace.find(shownAgain)) != std::string::npos);
        },
        std::chrono::seconds(60)))
        << previewer.Trace();
    ASSERT_TRUE(previewer.Process().Running()) << previewer.Trace();
    // A black picture of 240 by 150 pixels with three bytes each, 108000 bytes in all. The bound
    // of 0.001 is low because a few drawn lines change only a small part of it.
    const std::string black(240 * 150 * 3, '\0');
    EXPECT_TRUE(previewer.WaitForView([&](const std::string& view) { return Difference(black, view) > 0.001; }))
        << "the circle is drawn";
    previewer.Save(kArtifacts / "driver-failed-shown-again.png");

    ASSERT_EQ(previewer.Send(kFileReload, "0").status, 0);
    EXPECT_TRUE(WaitUntil([&] { return Occurrences(previewer.Trace(), "pelorin-player: drawn") >= 2; },
                          std::chrono::seconds(60)))
        << previewer.Trace();
    ASSERT_EQ(previewer.Send(kFileExit, "0").status, 0);
    EXPECT_EQ(previewer.Process().Wait(), 0) << previewer.Trace();
}

}  // namespace

// Every file of the shared corpus, each in a previewer of its own: its first
// frame or its error, then File > Exit; none may hang or crash the previewer.
TEST(PreviewerWithRealPlayer, OpensEveryCorpusFile) {
    std::vector<fs::path> scenes;
    // The corpus lies beside the checkout, not in it.
    if (!fs::is_directory(CORPUS_DIR)) GTEST_SKIP() << "no corpus at " << CORPUS_DIR;
    // The iterator throws on a directory that does not exist, which the check above prevents. The
    // extension is compared exactly, so a file ending in ".X3D" is passed over.
    for (const auto& entry : fs::recursive_directory_iterator(CORPUS_DIR)) {
        if (entry.is_regular_file() && entry.path().extension() == ".x3d") scenes.push_back(entry.path());
    }
    if (scenes.empty()) GTEST_SKIP() << "no corpus at " << CORPUS_DIR;
    // Directory order is unspecified. Sorting keeps the order of the runs, and with it the choice
    // of saved pictures, the same for an unchanged corpus.
    std::sort(scenes.begin(), scenes.end());
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        SCOPED_TRACE(scenes[i].string());
        // Lives for one round of the loop, so no scene inherits the state of the one before.
        RunningPreviewer previewer(scenes[i]);
        ASSERT_TRUE(previewer.WaitForLoads(1)) << previewer.Trace();
        // Files that load without a drawn line add nothing here, and the summary counts them as
        // files with an error shown.
        drawn += Occurrences(previewer.Trace(), "pelorin-player: drawn");
        // Keeps a sample of the pictures, those of files 0, 20, 40 and so on, instead of one for
        // each file.
        if (i % 20 == 0) previewer.Save(kArtifacts / "corpus" / (scenes[i].stem().string() + ".png"));
        ASSERT_EQ(previewer.Send(kFileExit, "0").status, 0);
        EXPECT_EQ(previewer.Process().Wait(), 0) << previewer.Trace();
    }
    std::printf("corpus: %zu files, %zu drawn, %zu with an error shown\n", scenes.size(), drawn, scenes.size() - drawn);
}
