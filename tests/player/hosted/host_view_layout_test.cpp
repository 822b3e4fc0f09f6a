// Keeping the player 5 pixels inside the view, and letting go of it at the end.

#include "host_view_fixture.h"

#include "main_frame.h"

#include "tests/support/runtime_sandbox.h"

namespace {

using testing_support::PumpUntil;

using HostViewLayout = testing_support::HostViewTest;

TEST_F(HostViewLayout, AfterAResizeTheNextPaintFitsThePlayerWithItsMargin) {
    MakePaintedView();
    // As the frame does: lay out, then mark the view.
    parent->Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
        // The handler does not skip the event, so the frame's own sizer layout does not run;
        // without this call the view would keep its old size.
        parent->Layout();
        view->FitAtNextPaint();
    });
    const wxRect before = view->HostWindow()->GetRect();
    const wxSize clientBefore = view->GetClientSize();
    parent->SetSize(720, 530);
    ASSERT_TRUE(PumpUntil([&] { return view->GetClientSize() != clientBefore; }));
    // The flag is also false before the resize, so this wait proves something only after the size
    // change above.
    ASSERT_TRUE(PumpUntil([&] { return !view->IsFitPending(); }));
    const wxRect inset = InsetClientRect();
    EXPECT_NE(inset, before);
    EXPECT_EQ(view->HostWindow()->GetRect(), inset);
    // The inset comes off both sides: with 5 pixels, a 400x300 client area gives SetSize(390x290).
    EXPECT_TRUE(PumpUntil([&] {
        return Count("control/1 SetSize(" + std::to_string(inset.width) + "x" + std::to_string(inset.height) + ")") ==
               1;
    })) << "the component follows the host's size" << Joined(Calls());
}

TEST_F(HostViewLayout, TheBrowserIsDroppedBeforeThePlayerGoes) {
    struct Case {
        const char* name;
        bool inFrame;  // the frame's teardown, or DestroyWindow of the view
    };
    for (const Case& c : {Case{"frame closes", true}, Case{"DestroyWindow", false}}) {
        SCOPED_TRACE(c.name);
        // Numbering has to start over, since both cases look for browser/1 and control/1.
        recording::Reset();
        testing_support::RuntimeSandbox runtime;
        pelorinpr::CMainFrame* frame = nullptr;
        if (c.inFrame) {
            // The fixture's own `view` stays null here, so its teardown has no view to destroy.
            frame = new pelorinpr::CMainFrame;
            ASSERT_TRUE(frame->LoadFrame());
            frame->SetScenePath(testing_support::kScenePath);
            frame->Show();
            ASSERT_TRUE(PumpUntil([&] { return frame->m_wndView.IsControlCreated(); }));
            frame->Destroy();
        } else {
            MakePaintedView();
            DestroyView();
        }
        // A top-level window's Destroy() is deferred, so the player goes only as events are
        // pumped.
        ASSERT_TRUE(PumpUntil([] { return recording::LiveObjects() == 0; })) << Joined(recording::Log());
        const long dropped = PositionOf("browser/1 Release");
        // PositionOf gives -1 for a missing line, which would otherwise pass as earlier than the
        // detach.
        EXPECT_GE(dropped, 0);
        EXPECT_LT(dropped, PositionOf("control/1 Detach()"));
        EXPECT_LT(PositionOf("control/1 Detach()"), PositionOf("control/1 destroyed"));
        EXPECT_EQ(recording::Misuses(), 0) << Joined(recording::Log());
    }
}

}  // namespace
