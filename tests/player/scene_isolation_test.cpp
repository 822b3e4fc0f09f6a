// What one scene can do to the player and to the scenes after it: a
// scene is untrusted input, and its scripts run in the player's page.

#include "hosted_player.h"

#include "tests/player_host/stdout_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace testing_support;

// Loads fixture scenes whose scripts try to reach beyond their own load, and judges the player by
// what Load returns, the colour at the centre of the view and the lines printed to standard
// output. A test starts its StdoutCapture before its first Load, so that what the scripts print is
// caught, then pumps until an expected line turns up or 30 seconds pass.
class SceneIsolation : public HostedPlayerTest {};

// Resumes one character after each hit, so overlapping matches count too: "aa" is found twice in
// "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(SceneIsolation, WhatAScenePostsOnThePagesChannelIsDroppedAndPoisonsNoLaterLoad) {
    StdoutCapture output;
    // Results are held in locals and judged once the text is taken: GoogleTest reports failures on
    // standard output, which is being captured here.
    const com::LONG told = Load(kFixtures / "forges_messages.x3d");
    const bool shown = CentreBecomes(kRed);
    // Ends on either answer about the key; the check for "found no key" below tells which one it
    // was.
    PumpUntil([&] { return output.Peek().find(" key") != std::string::npos; }, std::chrono::seconds(30));
    const com::LONG next = Load(kFixtures / "box_on_blue.x3d");
    const std::string printed = output.Text();
    EXPECT_EQ(told, 1) << "a forged notice was taken";
    EXPECT_TRUE(shown);
    EXPECT_EQ(printed.find("forged print"), std::string::npos) << printed;
    EXPECT_NE(printed.find("the bridge stayed"), std::string::npos) << printed;
    EXPECT_NE(printed.find("found no key"), std::string::npos) << printed;
    EXPECT_EQ(next, 1) << "a forged avatar or view broke the next load";
    EXPECT_TRUE(CentreBecomes(kRed));
}

TEST_F(SceneIsolation, ATimerAScenesScriptStartsOnThePageEndsWithItsLoad) {
    StdoutCapture output;
    ASSERT_EQ(Load(kFixtures / "keeps_ticking.x3d"), 1);
    const bool ticked = PumpUntil([&] { return output.Peek().find("still ticking") != std::string::npos; },
                                  std::chrono::seconds(30));
    const com::LONG next = Load(kFixtures / "waits_a_second.x3d");
    // Where the output stood once the second load had returned. The first scene may tick until
    // then, so only what follows counts.
    const std::size_t before = output.Peek().size();
    // The second scene's own message shows that time did pass in which the old timer could have
    // fired; without it, silence would prove nothing.
    const bool waited = PumpUntil([&] { return output.Peek().find("a second has passed") != std::string::npos; },
                                  std::chrono::seconds(30));
    const std::string printed = output.Text();
    ASSERT_TRUE(ticked);
    ASSERT_EQ(next, 1);
    ASSERT_TRUE(waited);
    EXPECT_EQ(printed.find("still ticking", before), std::string::npos) << printed.substr(before);
}

TEST_F(SceneIsolation, NothingAScenesScriptStoresReachesTheNextLoad) {
    StdoutCapture output;
    for (std::size_t load = 1; load <= 2; ++load) {
        Load(kFixtures / "stores_locally.x3d");
        // Compared with the load's number, so the second round does not end at once on the line
        // the first one left.
        PumpUntil([&] { return Count(output.Peek(), "timings now:") == load; }, std::chrono::seconds(30));
    }
    const std::string printed = output.Text();
    EXPECT_EQ(Count(printed, "found in storage: nothing"), 2u) << printed;
    EXPECT_EQ(Count(printed, "timings at start: false"), 2u) << printed;
    // The option must be seen to take effect in both loads, or finding it unset at the start of
    // the second would mean nothing.
    EXPECT_EQ(Count(printed, "timings now: true"), 2u) << "the script could not set the option: " << printed;
}

}  // namespace
