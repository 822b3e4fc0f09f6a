// The reload cycle: save in the old player, destroy it, create a new one at
// the next paint, restore 500 ms later; the restore timer; the avatar event
// chain.

#include "host_view_fixture.h"
#include "tests/player/hosted/stdout_capture.h"

#include <wx/timer.h>

#include <chrono>

namespace {

using recording::Outcome;
using testing_support::AvatarEventCalls;
using testing_support::InSequence;
using testing_support::PumpFor;
using testing_support::PumpUntil;
using testing_support::StdoutCapture;
using namespace std::chrono_literals;

// Longer than the restore delay: a second restore would come within it.
constexpr auto kPastRestoreDelay = 800ms;

class HostViewReload : public testing_support::HostViewTest {
protected:
    // Waits for the restore, and a while longer for any second one; the
    // calls made meanwhile.
    static std::vector<std::string> CallsUntilTheRestoreSettles() {
        const std::size_t mark = MethodCalls().size();
        EXPECT_TRUE(PumpUntil([] { return Count("set_restoreWR") > 0; }));
        PumpFor(kPastRestoreDelay);
        return MethodCallsFrom(mark);
    }
    // Delivers a timer event with `id` to the view, as a firing timer does.
    void DeliverTimer(int id) {
        wxTimer timer(view, id);
        wxTimerEvent event(timer);
        view->ProcessWindowEvent(event);
    }
};

TEST_F(HostViewReload, ReloadSavesDestroysAndTheNextPaintRecreatesLoadsAndLaterRestores) {
    MakePaintedView();
    std::size_t mark = MethodCalls().size();
    view->ReloadScene();
    EXPECT_EQ(MethodCallsFrom(mark), InSequence({AvatarEventCalls(1, 1, "set_saveWR", 1), {"control/1 Detach()"}}));
    // The browser is dropped before the player goes.
    EXPECT_LT(PositionOf("browser/1 Release"), PositionOf("control/1 Detach()"));
    EXPECT_EQ(recording::LiveObjects(), 0) << "the old player and all it gave are gone";
    EXPECT_EQ(view->HostWindow(), nullptr);
    EXPECT_FALSE(view->IsControlCreated());
    EXPECT_TRUE(view->IsRestorePending());
    EXPECT_FALSE(view->Browser().Holds());

    // The path is read again by the re-creation.
    view->SetScenePath("/s/lake.x3d");
    mark = MethodCalls().size();
    ASSERT_TRUE(PumpUntil([&] { return view->IsControlCreated(); }));
    EXPECT_TRUE(view->IsRestorePending()) << "until the restore is sent";
    EXPECT_TRUE(view->Browser().Holds());
    EXPECT_EQ(LastCall(), "browser/2 LoadScene@18(\"/s/lake.x3d\")");
    EXPECT_EQ(Count("set_restoreWR"), 0) << "no restore before the timer";
    EXPECT_EQ(CallsUntilTheRestoreSettles(), AvatarEventCalls(2, 2, "set_restoreWR", 1)) << "exactly one restore";
    EXPECT_FALSE(view->IsRestorePending());
}

TEST_F(HostViewReload, ASecondReloadBeforeThePaintFindsNoBrowserAndDoesNothing) {
    MakePaintedView();
    view->ReloadScene();
    const std::size_t mark = MethodCalls().size();
    view->ReloadScene();
    EXPECT_TRUE(MethodCallsFrom(mark).empty());
    EXPECT_TRUE(view->IsRestorePending());

    const std::vector<std::string> calls = CallsUntilTheRestoreSettles();
    EXPECT_EQ(std::vector<std::string>(calls.end() - 8, calls.end()), AvatarEventCalls(2, 2, "set_restoreWR", 1));
    EXPECT_EQ(Count("SetBoolValue@15(1)"), 2) << "one save, one restore";
    EXPECT_EQ(Count("CreateInstance(null, IUnknown)"), 2) << "one re-creation";
}

TEST_F(HostViewReload, AReloadWhileTheRestoreIsPendingRestoresOnceAfterTheLastRecreation) {
    MakePaintedView();
    view->ReloadScene();
    ASSERT_TRUE(PumpUntil([&] { return view->IsControlCreated(); }));

    std::size_t mark = MethodCalls().size();
    view->ReloadScene();
    EXPECT_EQ(MethodCallsFrom(mark), InSequence({AvatarEventCalls(2, 2, "set_saveWR", 2), {"control/2 Detach()"}}))
        << "one save, through the second player";

    // The earlier cycle's timer firing before the paint finds no browser.
    mark = MethodCalls().size();
    DeliverTimer(pelorinpr::RESTORE_TIMER_ID);
    EXPECT_TRUE(MethodCallsFrom(mark).empty());

    ASSERT_TRUE(PumpUntil([&] { return view->IsControlCreated(); }));
    EXPECT_EQ(Count("CreateInstance(null, IUnknown)"), 3);
    EXPECT_EQ(CallsUntilTheRestoreSettles(), AvatarEventCalls(3, 3, "set_restoreWR", 1))
        << "exactly one restore, in the newest";
}

TEST_F(HostViewReload, ATimerWithAnotherIdGetsOnlyTheDefaultHandling) {
    MakePaintedView();
    view->ReloadScene();
    ASSERT_TRUE(PumpUntil([&] { return view->IsControlCreated(); }));

    const std::size_t mark = MethodCalls().size();
    DeliverTimer(777);
    EXPECT_TRUE(MethodCallsFrom(mark).empty());
    // The restore timer was not touched: its restore still comes, once.
    EXPECT_EQ(CallsUntilTheRestoreSettles(), AvatarEventCalls(2, 2, "set_restoreWR", 1));
}

TEST_F(HostViewReload, AFailureAnywhereInTheAvatarChainEndsItSilentlyAndTheReloadGoesOn) {
    const char* steps[] = {
        "browser GetScene",
        "scene FindNode",
        "node:ProtoInstance1 GetField",
        "field:avatarController QueryInterface(IX3DSFNode)",
        "field:avatarController GetNodeValue",
        "node:AvatarController GetField",
        "field:set_saveWR QueryInterface(IX3DSFBool)",
    };
    const std::vector<std::string> fullChain = AvatarEventCalls(1, 1, "set_saveWR", 1);
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        for (const Outcome outcome : {Outcome::Failure, Outcome::Null}) {
            SCOPED_TRACE(std::string(steps[step]) + (outcome == Outcome::Failure ? " fails" : " gives null"));
            recording::Reset();
            MakePaintedView();
            recording::SetOutcome(steps[step], outcome);
            const std::size_t mark = MethodCalls().size();
            StdoutCapture out;
            view->ReloadScene();
            EXPECT_EQ(out.Text(), "");
            // The chain stops at the failed step, and the reload goes on.
            std::vector<std::string> expected(fullChain.begin(), fullChain.begin() + static_cast<long>(step) + 1);
            expected.push_back("control/1 Detach()");
            EXPECT_EQ(MethodCallsFrom(mark), expected);
            EXPECT_EQ(recording::LiveObjects(), 0) << Joined(recording::Log());
            EXPECT_TRUE(view->IsRestorePending());
            DestroyView();
            EXPECT_EQ(recording::Misuses(), 0) << Joined(recording::Log());
        }
    }
}

// A player's call waits in a nested event loop, where anything else may be
// asked: reloads then wait for the call, and one reload follows however many
// were asked for; nothing is destroyed under a running call.
TEST_F(HostViewReload, ReloadsAskedForDuringTheSaveRunOnceAfterItAndNothingGoesUnderTheCall) {
    MakePaintedView();
    recording::SetWaitInCall("browser GetScene", 300ms, [&] {
        view->ReloadScene();
        view->ReloadScene();
    });
    view->ReloadScene();
    EXPECT_EQ(recording::Misuses(), 0) << Joined(recording::Log());
    EXPECT_EQ(Count("Detach()"), 1);
    ASSERT_TRUE(PumpUntil([&] { return view->IsControlCreated(); }));
    CallsUntilTheRestoreSettles();
    EXPECT_EQ(Count("CreateInstance(null, IUnknown)"), 2) << "the later reloads found the player already going";
    EXPECT_EQ(Count("set_saveWR\")"), 1);
    EXPECT_EQ(recording::Misuses(), 0) << Joined(recording::Log());
}

TEST_F(HostViewReload, AReloadAskedForDuringTheRestoreRunsOnceTheRestoreIsDone) {
    MakePaintedView();
    view->ReloadScene();
    ASSERT_TRUE(PumpUntil([&] { return view->IsControlCreated(); }));
    recording::SetWaitInCall("browser GetScene", 300ms, [&] {
        view->ReloadScene();
        view->ReloadScene();
    });
    const std::size_t mark = MethodCalls().size();
    ASSERT_TRUE(PumpUntil([&] { return Count("control/2 Detach()") > 0; }));
    EXPECT_EQ(MethodCallsFrom(mark), InSequence({AvatarEventCalls(2, 2, "set_restoreWR", 1),
                                                 AvatarEventCalls(2, 3, "set_saveWR", 2),
                                                 {"control/2 Detach()"}}));
    ASSERT_TRUE(PumpUntil([&] { return view->IsControlCreated(); }));
    CallsUntilTheRestoreSettles();
    EXPECT_EQ(Count("CreateInstance(null, IUnknown)"), 3);
    EXPECT_EQ(recording::Misuses(), 0) << Joined(recording::Log());
}

}  // namespace
