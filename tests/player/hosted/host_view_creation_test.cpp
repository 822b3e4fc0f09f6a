// The view's first paint: creating the player, getting its browser, loading
// the scene, and each way that can fail.

#include "host_view_fixture.h"
#include "tests/player/hosted/stdout_capture.h"

#include "recording_component/recording_class.h"

#include "platform/com/component_creation.h"
#include "platform/settings_hive.h"

namespace {

using recording::Outcome;
using testing_support::PumpUntil;
using testing_support::StdoutCapture;

using HostViewCreation = testing_support::HostViewTest;

TEST_F(HostViewCreation, FirstPaintCreatesThePlayerInsideTheViewAndLoadsTheScene) {
    StdoutCapture out;
    MakePaintedView();
    EXPECT_EQ(out.Text(), "");

    ASSERT_NE(view->HostWindow(), nullptr);
    EXPECT_TRUE(view->IsControlCreated());
    EXPECT_FALSE(view->IsFitPending());
    EXPECT_FALSE(view->IsRestorePending());
    EXPECT_TRUE(view->Browser().Holds());
    EXPECT_EQ(view->HostWindow()->GetParent(), view);
    EXPECT_EQ(view->HostWindow()->GetLabel(), "pelorin.PelorinCtrl.1");
    const wxRect inset = InsetClientRect();
    EXPECT_EQ(view->HostWindow()->GetRect(), inset);

    // The player is told the inset size as it is shown.
    std::vector<std::string> expected = testing_support::PlayerCreationCalls(1, "/s/park.x3d");
    expected.insert(expected.begin() + 2,
                    "control/1 Attach(" + std::to_string(inset.width) + "x" + std::to_string(inset.height) + ")");
    EXPECT_EQ(MethodCalls(), expected);
    // What lives on: the host's control and its browser; everything else the
    // creation obtained has been released (the teardown checks the rest).
    EXPECT_EQ(recording::LiveObjects(), 2);

    // Later paints do not create again.
    Paint();
    EXPECT_EQ(Count("CreateInstance(null, IUnknown)"), 1);
}

TEST_F(HostViewCreation, AnEmptyScenePathIsStillLoadedAndMakesReloadDoNothing) {
    MakePaintedView("");
    EXPECT_EQ(LastCall(), "browser/1 LoadScene@18(\"\")");
    const std::size_t mark = MethodCalls().size();
    view->ReloadScene();
    Paint();
    EXPECT_TRUE(MethodCallsFrom(mark).empty()) << Joined(MethodCallsFrom(mark));
    EXPECT_TRUE(view->IsControlCreated());
    EXPECT_TRUE(view->Browser().Holds());
}

TEST_F(HostViewCreation, EachFailureEndsTheCreationAsTheTableSaysAndIsNeverRetried) {
    struct Case {
        const char* name;
        const char* call;  // the component's call that gives `outcome`
        Outcome outcome;
        const char* printed;
        bool host;
        bool browser;
        bool loaded;
    };
    const Case cases[] = {
        {"host window not created", "factory CreateInstance", Outcome::Failure,
         "No window handle for Pelorin control\n", false, false, false},
        {"no IUnknown from the host", "control QueryInterface(IUnknown)", Outcome::Failure,
         "No Unknown interface for Pelorin control\n", true, false, false},
        {"no IDispatch", "control QueryInterface(IDispatch)", Outcome::Failure, "", true, false, false},
        {"IDispatch query gives null", "control QueryInterface(IDispatch)", Outcome::Null, "", true, false, false},
        {"GetIDsOfNames fails", "control GetIDsOfNames", Outcome::Failure,
         "Error getting ID for getBrowser() method\n", true, false, false},
        {"Invoke fails", "control Invoke", Outcome::Failure, "Error invoking method getBrowser()\n", true, false,
         false},
        {"getBrowser gives nothing", "control Invoke", Outcome::Null, "", true, false, false},
        {"getBrowser result is no browser", "browser QueryInterface(IX3DBrowser)", Outcome::Failure, "", true, false,
         false},
        {"getBrowser result as VT_UNKNOWN", "control Invoke", Outcome::AsUnknown, "", true, true, true},
        {"LoadScene fails", "browser LoadScene", Outcome::Failure, "", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording::Reset();
        recording::SetOutcome(c.call, c.outcome);
        StdoutCapture out;
        MakePaintedView();
        EXPECT_EQ(out.Text(), c.printed);
        EXPECT_TRUE(view->IsControlCreated());
        EXPECT_EQ(view->HostWindow() != nullptr, c.host);
        EXPECT_EQ(view->Browser().Holds(), c.browser);
        EXPECT_EQ(Count("LoadScene@18(\"/s/park.x3d\")"), c.loaded ? 1 : 0);
        // Without a host there is nothing to show: the view says why instead.
        EXPECT_EQ(view->CreationError().empty(), c.host) << view->CreationError();

        // Neither a later paint nor a reload tries again without a browser;
        // with one, the reload goes ahead.
        Paint();
        view->ReloadScene();
        EXPECT_EQ(!view->IsControlCreated(), c.browser);
        Paint();
        EXPECT_EQ(Count("CreateInstance(null, IUnknown)"), c.browser ? 2 : 1);

        DestroyView();
        EXPECT_EQ(recording::LiveObjects(), 0) << Joined(recording::Log());
        EXPECT_EQ(recording::Misuses(), 0) << Joined(recording::Log());
    }
}

// A registration gone stale (the library moved, another checkout's set-up
// registered its own) names the component and the loader's reason.
TEST_F(HostViewCreation, AStaleRegistrationIsExplainedInTheView) {
    ASSERT_TRUE(platform::HiveKey::Create(platform::HiveRoot::ClassesRoot,
                                          com::ClassLibraryKey(recording::kRecordingClsid))
                    ->SetValue("", std::string("/gone/libplayer.so") + '\0'));
    MakePaintedView();
    EXPECT_EQ(view->HostWindow(), nullptr);
    EXPECT_EQ(view->CreationError(),
              "pelorin.PelorinCtrl.1: cannot load /gone/libplayer.so: /gone/libplayer.so: cannot open shared object "
              "file: No such file or directory");
}

}  // namespace
