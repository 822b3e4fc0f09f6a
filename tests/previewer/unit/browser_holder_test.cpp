// The browser holder's rule, without windows: a call keeps the browser it
// began with to its end, and what waits for the calls runs once the last
// one is over.

#include "browser_holder.h"

#include "recording_component/recording_browser.h"
#include "recording_component/recording_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using pelorinpr::CBrowserHolder;

// A recording browser, its one reference held by the pointer.
com::ComPtr<player::IX3DBrowser> NewBrowser() {
    auto* browser = new recording::RecordingBrowser;
    com::ComPtr<player::IX3DBrowser> held(browser);
    browser->Release();
    return held;
}

class BrowserHolder : public ::testing::Test {
protected:
    void SetUp() override { recording::Reset(); }
    // What the holder handed to the event loop, run in its order.
    void RunPosted() {
        std::vector<std::function<void()>> actions = std::move(posted);
        posted.clear();
        for (auto& action : actions) action();
    }

    std::vector<std::function<void()>> posted;
    CBrowserHolder holder{[this](std::function<void()> action) { posted.push_back(std::move(action)); }};
};

TEST_F(BrowserHolder, ACallKeepsItsBrowserWhenTheViewLetsGoMeanwhile) {
    holder.Take(NewBrowser());
    {
        const CBrowserHolder::Call call = holder.Begin();
        ASSERT_TRUE(call);
        EXPECT_TRUE(call.StillHeld());
        holder.Drop();
        EXPECT_FALSE(holder.Holds());
        EXPECT_FALSE(call.StillHeld());
        // Still callable: the call's own reference.
        EXPECT_EQ(call.LoadState(), player::LoadState::Shown);
        EXPECT_EQ(recording::LiveObjects(), 1);
    }
    EXPECT_EQ(recording::LiveObjects(), 0) << "the last reference went with the call";
    EXPECT_EQ(recording::Misuses(), 0);
}

TEST_F(BrowserHolder, WhatWaitsForTheCallsRunsOnceTheOutermostIsOver) {
    holder.Take(NewBrowser());
    std::vector<int> ran;
    {
        const CBrowserHolder::Call outer = holder.Begin();
        {
            const CBrowserHolder::Call inner = holder.Begin();
            holder.AfterCalls([&] { ran.push_back(1); });
            EXPECT_TRUE(holder.IsInCall());
        }
        EXPECT_TRUE(holder.IsInCall());
        EXPECT_TRUE(posted.empty()) << "the outer call still waits";
        holder.AfterCalls([&] { ran.push_back(2); });
    }
    EXPECT_FALSE(holder.IsInCall());
    ASSERT_EQ(posted.size(), 2u) << "from the event loop, not inside the call's end";
    EXPECT_TRUE(ran.empty());
    RunPosted();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));

    // Without a call it goes to the loop at once.
    holder.AfterCalls([&] { ran.push_back(3); });
    RunPosted();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(BrowserHolder, ACallWithoutABrowserCountsAndTellsNothing) {
    const CBrowserHolder::Call call = holder.Begin();
    EXPECT_FALSE(call);
    EXPECT_TRUE(holder.IsInCall());
    EXPECT_EQ(call.LoadState(), std::nullopt);
    EXPECT_FALSE(call.As<player::IX3DBrowser>());
}

TEST_F(BrowserHolder, LoadStateIsThePlayersOrNoneWhenItGivesNoAnswer) {
    holder.Take(NewBrowser());
    const struct {
        const char* name;
        long state;
        std::optional<player::LoadState> expected;
        std::string reason;
    } cases[] = {
        {"loading", 0, player::LoadState::Loading, ""},
        {"shown", 1, player::LoadState::Shown, ""},
        {"failed, with the player's reason", 2, player::LoadState::Failed, "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recording::SetLoadState(c.state, c.reason);
        std::string reason = "not told";
        EXPECT_EQ(holder.Begin().LoadState(&reason), c.expected);
        EXPECT_EQ(reason, c.reason);
    }
    recording::SetOutcome("browser GetLoadState", recording::Outcome::Failure);
    EXPECT_EQ(holder.Begin().LoadState(), std::nullopt);
}

}  // namespace
