/*
 * Runs the application's start-up with different command lines and checks the frame, path, title
 * and About box that result. The fixture's tests call Start, with the program name as first
 * element, and reach the frame through the application's top window. One application object serves
 * all tests, so each has to leave it without a frame. A modal box blocks the code that opens it,
 * so whatever inspects and closes the box is queued with CallAfter beforehand.
 */
#include "about_dlg.h"
#include "command_ids.h"
#include "main_frame.h"
#include "scene_path_text.h"

#include "tests/previewer/gui/frame_fixture.h"

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <vector>

namespace {

using namespace pelorinpr;
using testing_support::PumpUntil;
using testing_support::TestApp;

const std::string kPrefix = "Pelorin Studio Previewer: ";

// Start-up as the program runs it, with the frame it made closed afterwards.
class PreviewerStartUp : public ::testing::Test {
protected:
    // Frame() is null when start-up was refused or the frame has already closed, and deleting null
    // does nothing. The sandboxes below are destroyed after TearDown, so they outlast the frame.
    void TearDown() override {
        delete Frame();
        TestApp().SetTopWindow(nullptr);
    }
    // GetTopWindow can fall back to some other top-level window when none is set; the cast turns
    // that into null.
    CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(TestApp().GetTopWindow()); }

    testing_support::HiveSandbox hive;
    testing_support::RuntimeSandbox runtime;
};

// Whitespace goes from the ends only: the blank inside "/s/a b.x3d" stays, and a path of nothing
// but blanks becomes empty.
TEST(PreviewerStartPath, TrimmedAtBothEnds) {
    const std::pair<const char*, const char*> cases[] = {
        {"  /s/park.x3d \t\r\n", "/s/park.x3d"}, {"\v\f/s/a b.x3d\v", "/s/a b.x3d"}, {" \t ", ""},
        {"", ""},                                 {"/s/park.x3d", "/s/park.x3d"},
    };
    for (const auto& [given, used] : cases) EXPECT_EQ(TrimScenePath(given), used) << given;
}

TEST_F(PreviewerStartUp, FirstArgumentTrimmedTitlesAndShowsTheFrame) {
    ASSERT_TRUE(TestApp().Start({"pelorinpr", "  /home/ann/scenes/park.x3d \t", "/ignored/second.x3d"}));
    EXPECT_EQ(TestApp().m_strStartPath, "/home/ann/scenes/park.x3d");
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->IsShown());
    EXPECT_EQ(Frame()->GetTitle(), kPrefix + "park.x3d");
    EXPECT_EQ(Frame()->m_wndView.ScenePath(), "/home/ann/scenes/park.x3d");
    EXPECT_EQ(TestApp().GetVendorName(), "PelorinPr");
    EXPECT_EQ(TestApp().GetAppDisplayName(), "Pelorin Player");
}

TEST_F(PreviewerStartUp, NoArgumentGivesAnEmptyPathEvenWithAStoredOne) {
    // The explicit length of 16 keeps the terminating null in the stored value: 15 characters and
    // the null. Without it the string would end before the null.
    testing_support::SetTmpfile(std::string("/other/lake.x3d\0", 16));
    ASSERT_TRUE(TestApp().Start({"pelorinpr"}));
    EXPECT_EQ(TestApp().m_strStartPath, "");
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->GetTitle(), kPrefix);
    EXPECT_EQ(Frame()->m_wndView.ScenePath(), "");
}

TEST_F(PreviewerStartUp, GeometryBelowTheSmallestViewOpensNoWindow) {
    ASSERT_FALSE(TestApp().Start({"pelorinpr", "--geometry", "1x1", "/s/park.x3d"}));
    EXPECT_EQ(TestApp().ExitStatus(), kExitUsage);
    EXPECT_EQ(Frame(), nullptr);
}

TEST_F(PreviewerStartUp, ExitFromTheMenuClosesTheFrame) {
    ASSERT_TRUE(TestApp().Start({"pelorinpr", "/s/park.x3d"}));
    wxCommandEvent exit(wxEVT_MENU, WxId(ID_APP_EXIT));
    EXPECT_TRUE(Frame()->ProcessWindowEvent(exit));
    // Closing a frame only schedules its destruction, so the event loop has to run before the top
    // window is gone.
    EXPECT_TRUE(PumpUntil([this] { return Frame() == nullptr; }));
}

TEST_F(PreviewerStartUp, AboutBoxFromTheHelpMenu) {
    ASSERT_TRUE(TestApp().Start({"pelorinpr", "/s/park.x3d"}));
    wxString shownCaption;
    // Queued before the command is sent, because the handler does not return until the box closes.
    // The box's own modal loop runs this function, which ends it; an empty caption afterwards
    // means that no box was found.
    TestApp().CallAfter([&] {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* about = dynamic_cast<CAboutDlg*>(window); about != nullptr && about->IsModal()) {
                shownCaption = about->GetTitle();
                about->EndModal(wxID_OK);
            }
        }
    });
    wxCommandEvent about(wxEVT_MENU, WxId(ID_APP_ABOUT));
    EXPECT_TRUE(Frame()->ProcessWindowEvent(about));
    EXPECT_EQ(shownCaption, "About Pelorin Player");
}

// Collects the boxes in order of creation, so back() is the newest. Callers close boxes from this
// copy and need not walk wxTopLevelWindows while it changes.
std::vector<CAboutDlg*> OpenAboutBoxes() {
    std::vector<CAboutDlg*> boxes;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* about = dynamic_cast<CAboutDlg*>(window); about != nullptr && about->IsModal()) boxes.push_back(about);
    }
    return boxes;
}

TEST_F(PreviewerStartUp, OneAboutBoxHoweverOftenAsked) {
    ASSERT_TRUE(TestApp().Start({"pelorinpr", "/s/park.x3d"}));
    const auto askAbout = [this] {
        wxCommandEvent about(wxEVT_MENU, WxId(ID_APP_ABOUT));
        return Frame()->ProcessWindowEvent(about);
    };
    std::size_t mostOpen = 0;
    // Ends any box past the first, so that the test ends even when they stack.
    wxTimer closer;
    // If a second box did open, askAbout would block in a nested modal loop and the queued
    // function below could not go on. The timer still fires there, records the count and ends the
    // newest box.
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const auto boxes = OpenAboutBoxes();
        mostOpen = std::max(mostOpen, boxes.size());
        if (boxes.size() > 1) boxes.back()->EndModal(wxID_OK);
    });
    closer.Start(10);
    TestApp().CallAfter([&] {
        // In the first box's modal loop, as commands from another program come.
        for (int i = 0; i < 29; ++i) {
            askAbout();
            mostOpen = std::max(mostOpen, OpenAboutBoxes().size());
        }
        for (CAboutDlg* about : OpenAboutBoxes()) about->EndModal(wxID_OK);
    });
    EXPECT_TRUE(askAbout());
    // Stopped here so that it takes no part in the second round.
    closer.Stop();
    EXPECT_EQ(mostOpen, 1u);

    // Asks once more after closing, to show that whatever holds back further boxes is released
    // with the first. If About opened nothing now, the count would still be 0 at the check.
    std::size_t shownAfterwards = 0;
    TestApp().CallAfter([&] {
        shownAfterwards = OpenAboutBoxes().size();
        for (CAboutDlg* about : OpenAboutBoxes()) about->EndModal(wxID_OK);
    });
    askAbout();
    EXPECT_EQ(shownAfterwards, 1u) << "once closed, About shows the box again";
}

TEST(PreviewerAboutBox, LayoutInDialogUnits) {
    CAboutDlg about;
    EXPECT_EQ(about.GetTitle(), "About Pelorin Player");
    EXPECT_EQ(about.GetParent(), nullptr);
    // Dialog units scale with the dialog's font, so expected values are converted through the same
    // dialog and hold for whatever font is in use.
    EXPECT_EQ(about.GetClientSize(), about.ConvertDialogToPixels(wxSize(235, 55)));
    EXPECT_FALSE(about.HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(about.HasFlag(wxCAPTION) && about.HasFlag(wxSYSTEM_MENU));

    wxStaticBitmap* icon = nullptr;
    wxStaticText* text = nullptr;
    wxButton* ok = nullptr;
    for (wxWindow* child : about.GetChildren()) {
        if (auto* b = dynamic_cast<wxStaticBitmap*>(child)) icon = b;
        if (auto* t = dynamic_cast<wxStaticText*>(child)) text = t;
        if (auto* o = dynamic_cast<wxButton*>(child)) ok = o;
    }
    ASSERT_TRUE(icon && text && ok);
    // The loop keeps the last child of each kind, so a duplicate would go unnoticed there; the
    // total of three rules it out.
    EXPECT_EQ(about.GetChildren().size(), 3u);
    EXPECT_EQ(icon->GetPosition(), about.ConvertDialogToPixels(wxPoint(11, 17)));
    // The bitmap is measured in pixels, unlike the positions around it.
    EXPECT_EQ(icon->GetBitmap().GetSize(), wxSize(32, 32));
    EXPECT_EQ(text->GetLabelText(), "Pelorin Studio Previewer Version 1.0");
    EXPECT_EQ(text->GetPosition(), about.ConvertDialogToPixels(wxPoint(40, 10)));
    EXPECT_EQ(ok->GetLabel(), "OK");
    EXPECT_EQ(ok->GetId(), wxID_OK);
    EXPECT_EQ(about.GetDefaultItem(), ok);
    // The button ends at 178 + 50 = 228 of 235 units, which leaves 7 at the right, the same as
    // above it.
    EXPECT_EQ(ok->GetRect(), wxRect(about.ConvertDialogToPixels(wxPoint(178, 7)),
                                    about.ConvertDialogToPixels(wxSize(50, 14))));
}

}  // namespace
