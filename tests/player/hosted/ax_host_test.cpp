// The control host window: creation by class name with the ProgID as text,
// the component drawing in a window of its own inside, sizes passed on, and
// the way back to the component.

#include "host_window_fixture.h"

#include "platform/com/com_ptr.h"
#include "platform/gui/ax_host.h"
#include "player/interfaces.h"

#include <functional>

namespace {

using namespace platform;
using testing_support::PumpUntil;

// The window text carries the ProgID, so it decides which component is created. The defaults
// describe a host that is accepted, and each test changes only the argument it is about. The fixed
// place (5, 5) and size 200x100 are what the tests expect in the host's rectangle and in the
// Attach call.
HWND CreateHost(HWND parent, const char* progId = player::kPlayerProgId, com::DWORD style = WS_CHILD | WS_VISIBLE,
                std::string_view className = kAxHostClassName) {
    // Called before each creation, so no test depends on another having run first.
    AtlAxWinInit();
    return CreateWindowEx(0, className, progId, style, 5, 5, 200, 100, parent, 0);
}

using HostWindow = testing_support::HostWindowTest;

TEST_F(HostWindow, CreatesTheComponentNamedByItsTextAndLetsItDrawInside) {
    HWND host = CreateHost(parent);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetParent(), parent);
    EXPECT_EQ(host->GetRect(), wxRect(5, 5, 200, 100));
    EXPECT_EQ(host->GetLabel(), "pelorin.PelorinCtrl.1");
    EXPECT_TRUE(host->IsShown());
    // The whole log is compared, so an extra call or another order fails too. It must be read
    // before AtlAxGetControl below, which adds a QueryInterface entry.
    std::vector<std::string> expected = CreationCalls();
    expected.insert(expected.end(), {"control/1 QueryInterface(IAxHostedControl)", "control/1 Attach(200x100)"});
    EXPECT_EQ(Calls(), expected);
    // The component's own window fills the host.
    ASSERT_EQ(host->GetChildren().GetCount(), 1u);
    wxWindow* canvas = host->GetChildren().front();
    EXPECT_EQ(canvas->GetRect(), wxRect(0, 0, 200, 100));

    com::ComPtr<com::IUnknown> control;
    EXPECT_EQ(AtlAxGetControl(host, control.Receive()), com::S_OK);
    EXPECT_TRUE(control);
    EXPECT_EQ(LastCall(), "control/1 QueryInterface(IUnknown)");
    // The test gives up its own reference here. Held any longer, it would keep the control alive
    // past Destroy, and "control/1 destroyed" would be missing from the end of the log.
    control.Reset();

    host->SetSize(260, 140);
    // The event loop runs until the call is logged, as the new size need not reach the component
    // before SetSize returns.
    EXPECT_TRUE(PumpUntil([] { return Logged("control/1 SetSize(260x140)"); })) << Joined(Calls());
    EXPECT_EQ(canvas->GetSize(), wxSize(260, 140));

    // The component lets go of its window while the host still exists.
    host->Destroy();
    const std::vector<std::string> calls = Calls();
    // Only the last three entries are compared, because the queries and size calls above come
    // before them. Their order matters: detached first, then the control released, the browser
    // last.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"control/1 Detach()", "control/1 destroyed", "browser/1 destroyed"}));
}

TEST_F(HostWindow, NoWindowWhenTheComponentCannotBeCreatedOrShown) {
    struct Case {
        const char* name;
        const char* progId;
        const char* refusal;  // the component's call that fails
    };
    const Case cases[] = {
        {"ProgID not registered", "pelorin.OtherCtrl.1", nullptr},
        {"factory refuses", player::kPlayerProgId, "factory CreateInstance"},
        {"component cannot show itself", player::kPlayerProgId, "control Attach"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording::Reset();
        // Set after Reset, which could otherwise wipe it. A null refusal leaves the component
        // willing, so that case fails on its ProgID alone.
        if (c.refusal != nullptr) recording::SetOutcome(c.refusal, recording::Outcome::Failure);
        EXPECT_EQ(CreateHost(parent, c.progId), nullptr);
        EXPECT_TRUE(parent->GetChildren().empty());
        // When Attach fails the control already exists, so a null window is not enough: the
        // objects made on the way must be gone as well.
        EXPECT_EQ(recording::LiveObjects(), 0) << Joined(recording::Log());
    }
}

TEST_F(HostWindow, OnlyChildWindowsOfTheHostClass) {
    // Each of these three calls spoils one thing: the class name, the WS_CHILD style, the parent.
    EXPECT_EQ(CreateHost(parent, player::kPlayerProgId, WS_CHILD | WS_VISIBLE, "Button"), nullptr);
    EXPECT_EQ(CreateHost(parent, player::kPlayerProgId, WS_VISIBLE), nullptr);
    EXPECT_EQ(CreateHost(nullptr), nullptr);
    EXPECT_TRUE(parent->GetChildren().empty());

    HWND hidden = CreateHost(parent, player::kPlayerProgId, WS_CHILD);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->IsShown());
}

TEST_F(HostWindow, NoControlFromAWindowThatHoldsNoneOrAControlThatRefuses) {
    // A non-null start value that is never dereferenced: finding nullptr afterwards proves that
    // the call cleared the pointer itself.
    com::IUnknown* control = reinterpret_cast<com::IUnknown*>(parent);
    EXPECT_EQ(AtlAxGetControl(parent, &control), com::E_FAIL);
    EXPECT_EQ(control, nullptr);

    HWND host = CreateHost(parent);
    ASSERT_NE(host, nullptr);
    // Set only once the host exists, and for IUnknown alone, so that creation succeeds and just
    // the later request is refused.
    recording::SetOutcome("control QueryInterface(IUnknown)", recording::Outcome::Failure);
    control = reinterpret_cast<com::IUnknown*>(parent);
    EXPECT_TRUE(com::FAILED(AtlAxGetControl(host, &control)));
    EXPECT_EQ(control, nullptr);
}

}  // namespace
