// What one scene can do to the player and to the scenes after it: a
// scene is untrusted input, and its scripts run in the player's page.

#include "hosted_player.h"

#include "tests/player/hosted/stdout_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace testing_support;

// Loads fixture scenes one after another into a hosted player and checks that what one scene does
// stays out of the next. The scenes' scripts report by printing, so a test starts its capture
// before the first load, pumps until the line it needs appears in Peek(), and searches the whole
// text at the end. Where a scene must show, the colour at the centre of the view tells it.
class SceneIsolation : public HostedPlayerTest {};

// Overlapping matches count too, since the search resumes one character after the last hit: "aa"
// is found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(SceneIsolation, WhatAScenePostsOnThePagesChannelIsDroppedAndPoisonsNoLaterLoad) {
    StdoutCapture output;
    const com::LONG told = Load(kFixtures / "forges_messages.x3d");
    const bool shown = CentreBecomes(kRed);
    // Waits for " key" rather than "found no key", so another answer about a key ends the wait as
    // well and fails below with the output quoted.
    PumpUntil([&] { return output.Peek().find(" key") != std::string::npos; }, std::chrono::seconds(30));
    const com::LONG next = Load(kFixtures / "box_on_blue.x3d");
    const std::string printed = output.Text();
    EXPECT_EQ(told, 1) << "a forged notice was taken";
    EXPECT_TRUE(shown);
    // Absence alone would also hold for a script that never ran; the three lines required next
    // show that it did.
    EXPECT_EQ(printed.find("forged print"), std::string::npos) << printed;
    EXPECT_NE(printed.find("the bridge stayed"), std::string::npos) << printed;
    EXPECT_NE(printed.find("found no key"), std::string::npos) << printed;
    EXPECT_NE(printed.find("imported the page's channel"), std::string::npos) << printed;
    EXPECT_EQ(next, 1) << "a forged avatar or view broke the next load";
    EXPECT_TRUE(CentreBecomes(kRed));
}

TEST_F(SceneIsolation, ATimerAScenesScriptStartsOnThePageEndsWithItsLoad) {
    StdoutCapture output;
    ASSERT_EQ(Load(kFixtures / "keeps_ticking.x3d"), 1);
    const bool ticked = PumpUntil([&] { return output.Peek().find("still ticking") != std::string::npos; },
                                  std::chrono::seconds(30));
    const com::LONG next = Load(kFixtures / "waits_a_second.x3d");
    // Marks where the output stands once the next scene has loaded: ticks printed up to here are
    // allowed, later ones are not.
    const std::size_t before = output.Peek().size();
    // The second scene's own wait gives a surviving timer time to print.
    const bool waited = PumpUntil([&] { return output.Peek().find("a second has passed") != std::string::npos; },
                                  std::chrono::seconds(30));
    const std::string printed = output.Text();
    ASSERT_TRUE(ticked);
    ASSERT_EQ(next, 1);
    ASSERT_TRUE(waited);
    // The search starts at the mark, which holds only while the final text begins with what Peek()
    // returned.
    EXPECT_EQ(printed.find("still ticking", before), std::string::npos) << printed.substr(before);
}

TEST_F(SceneIsolation, NothingAScenesScriptStoresReachesTheNextLoad) {
    StdoutCapture output;
    for (std::size_t load = 1; load <= 2; ++load) {
        Load(kFixtures / "stores_locally.x3d");
        // The capture spans both loads, so the second pass waits for a count of 2; the first
        // load's line cannot end it early.
        PumpUntil([&] { return Count(output.Peek(), "timings now:") == load; }, std::chrono::seconds(30));
    }
    const std::string printed = output.Text();
    EXPECT_EQ(Count(printed, "found in storage: nothing"), 2u) << printed;
    EXPECT_EQ(Count(printed, "timings at start: false"), 2u) << printed;
    // Shows that the script did set the option, without which "false" at the second start would
    // prove nothing.
    EXPECT_EQ(Count(printed, "timings now: true"), 2u) << "the script could not set the option: " << printed;
    // Nor the disk: WebKit keeps a program's website data and caches in a folder named after it.
    for (const char* folder : {"XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const char* place = std::getenv(folder);
        // A path must not be built from a null pointer, so an unset variable ends the test here.
        ASSERT_NE(place, nullptr) << folder;
        const std::filesystem::path own = std::filesystem::path(place) / g_get_prgname();
        EXPECT_FALSE(std::filesystem::exists(own)) << "written on disk: " << own;
    }
}

TEST_F(SceneIsolation, AnInlineOfItsOwnSceneOrTooDeepIsNotFollowedAndTheAuthorIsTold) {
    const TempDir dir;
    // A chain of files each inlining the next, deeper than any real scene.
    constexpr int kChain = 40;
    // The last file, level39, names a level40.x3d that is not written; the limit of 32 comes
    // before it.
    for (int i = 0; i < kChain; ++i) {
        WriteFile(dir / ("level" + std::to_string(i) + ".x3d"),
                  "<X3D profile='Immersive' version='3.3'><Scene><Background skyColor='0 0 1'/>"
                  "<Viewpoint position='0 0 6'/><Inline url='\"level" + std::to_string(i + 1) + ".x3d\"'/>"
                  "</Scene></X3D>");
    }
    StdoutCapture errors(stderr);
    const com::LONG itself = Load(kFixtures / "inlines_itself.x3d");
    const bool boxShown = CentreBecomes(kRed);
    const bool itselfTold = PumpUntil(
        [&] { return Count(errors.Peek(), "inside itself was not loaded") >= 2; }, std::chrono::seconds(30));
    const com::LONG chain = Load(dir / "level0.x3d");
    const bool chainTold = PumpUntil(
        [&] { return errors.Peek().find("deeper than 32 scenes was not loaded") != std::string::npos; },
        std::chrono::seconds(60));
    // One capture holds the warnings of both loads, so it is read after the second wait.
    const std::string told = errors.Text();
    EXPECT_EQ(itself, 1);
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(itselfTold) << told;
    EXPECT_NE(told.find("inlines_itself.x3d: warning: The Inline of \"inlines_itself.x3d\" inside itself"), std::string::npos)
        << told;
    EXPECT_EQ(chain, 1);
    EXPECT_TRUE(chainTold) << told;
}

TEST_F(SceneIsolation, AScenesScriptReplacingItsSceneIsALoadNotAFailure) {
    // The 1 alone would not tell which scene ended up showing; the centre's colour does.
    EXPECT_EQ(Load(kFixtures / "replaces_itself.x3d"), 1);
    EXPECT_TRUE(CentreBecomes(kRed)) << "the scene it asked for shows";
}

}  // namespace
