// Every call the previewer makes into the player goes through the view's
// browser holder. A call waits in a nested event loop; a reload asked for
// meanwhile is carried out once the call is back, never under it, and the
// caller keeps the browser it called.

#include "start_viewpoint.h"

#include "tests/previewer/gui/frame_fixture.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string_view>

namespace {

using namespace pelorinpr;
using testing_support::PreviewerFrame;
using testing_support::PumpUntil;
using namespace std::chrono_literals;

long Count(std::string_view text) {
    const std::vector<std::string> log = recording::Log();
    return std::count_if(log.begin(), log.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// What makes the call that waits.
enum class Cause { FirstLoad, FileReload, LoadedFilesPoll, StartViewpoint };

struct WaitingCall {
    const char* name;
    const char* call;  // as the record names it
    Cause cause;
};

void PrintTo(const WaitingCall& call, std::ostream* out) { *out << call.name; }

class BrowserCalls : public PreviewerFrame, public ::testing::WithParamInterface<WaitingCall> {
protected:
    void SetUp() override {
        PreviewerFrame::SetUp();
        frame->SetScenePath("/s/park.x3d");
    }
    void TearDown() override {
        startViewpoint.reset();
        PreviewerFrame::TearDown();
    }
    void Make(Cause cause) {
        switch (cause) {
            case Cause::FirstLoad: return RunPlayer();
            case Cause::FileReload: EXPECT_TRUE(SendMenuCommand(ID_FILE_RELOAD)); return;
            case Cause::LoadedFilesPoll: return;  // the view asks by itself after each load
            case Cause::StartViewpoint:
                startViewpoint = std::make_unique<CStartViewpoint>(frame->m_wndView, "Near");
                return;
        }
    }

    std::unique_ptr<CStartViewpoint> startViewpoint;
};

TEST_P(BrowserCalls, AReloadAskedForDuringTheCallWaitsForIt) {
    const WaitingCall& c = GetParam();
    if (c.cause != Cause::FirstLoad) RunPlayer();
    CPlayerHostView& view = frame->m_wndView;
    long detachesBefore = -1;
    bool inCall = false;
    bool over = false;
    bool playerWentUnderTheCall = true;
    bool browserHeldThroughout = false;
    recording::SetWaitInCall(
        c.call, 300ms,
        [&] {
            inCall = view.IsInCall();
            detachesBefore = Count("Detach()");
            view.ReloadScene();
        },
        [&] {
            playerWentUnderTheCall = Count("Detach()") > detachesBefore;
            browserHeldThroughout = view.Browser().Holds();
            over = true;
        });
    Make(c.cause);
    ASSERT_TRUE(PumpUntil([&] { return over; }));
    EXPECT_TRUE(inCall);
    EXPECT_FALSE(playerWentUnderTheCall);
    EXPECT_TRUE(browserHeldThroughout);
    EXPECT_TRUE(PumpUntil([&] { return Count("Detach()") > detachesBefore; })) << "the reload follows the call";
    EXPECT_EQ(recording::Misuses(), 0) << ::testing::PrintToString(recording::Log());
}

INSTANTIATE_TEST_SUITE_P(
    EveryCaller, BrowserCalls,
    ::testing::Values(WaitingCall{"FirstLoad", "browser LoadScene", Cause::FirstLoad},
                      WaitingCall{"LoadFollowedAfterFileReload", "browser GetLoadState", Cause::FileReload},
                      WaitingCall{"FilesTheSceneRead", "browser GetLoadedFiles", Cause::LoadedFilesPoll},
                      WaitingCall{"StartViewpointWaitingForTheScene", "browser GetLoadState", Cause::StartViewpoint}),
    [](const ::testing::TestParamInfo<WaitingCall>& info) { return std::string(info.param.name); });

}  // namespace
