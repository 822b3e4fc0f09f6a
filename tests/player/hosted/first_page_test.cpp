// The player's first page starts as a host loads the library, while the
// host is still making its window, and the first control shows its scene in
// that page rather than starting one of its own.

#include "hosted_player.h"

#include "tests/player/hosted/stdout_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace testing_support;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(FirstPage, StartsAsTheLibraryLoadsAndTheFirstControlShowsItsSceneInIt) {
    // The trace tells each page made and each web process up.
    ASSERT_EQ(::setenv("PELORIN_PLAYER_TRACE", "1", 1), 0);
    StdoutCapture errors(stderr);
    const HiveSandbox hive;
    ASSERT_EQ(com::RegisterServer(PLAYER_COMPONENT_PATH), com::S_OK);
    const bool startedAlone = PumpUntil(
        [&] { return errors.Peek().find("pelorin-player: web process ") != std::string::npos; },
        std::chrono::seconds(30));

    auto* frame = new wxFrame(nullptr, wxID_ANY, "player test", wxPoint(0, 0), wxSize(400, 300));
    frame->Show();
    platform::CAxHostWindow* host = nullptr;
    com::ComPtr<player::IX3DBrowser> browser;
    OpenPlayer(frame, host, browser);
    const com::LONG state = browser ? LoadScene(browser.Get(), kFixtures / "box_on_blue.x3d") : 0;
    browser.Reset();
    delete frame;
    const std::string trace = errors.Text();

    EXPECT_TRUE(startedAlone) << "no page came up before a control asked for one: " << trace;
    EXPECT_EQ(state, 1) << trace;
    EXPECT_EQ(Count(trace, "pelorin-player: page"), 1u) << "the control started a page of its own: " << trace;
}

}  // namespace
