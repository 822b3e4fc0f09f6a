/*
 * Exercises the previewer's main window inside the test process: menus, layout, icons, title,
 * focus, accelerators and shutdown. Each test gets a new frame and drives it mostly with hand-made
 * wx events passed to ProcessWindowEvent, which run the handlers before returning. Results are
 * read from the widgets or from the recording component's log; effects that need the event loop
 * are awaited with PumpUntil. TakeReloads hands out each load once, so a test that counts reloads
 * depends on what was taken before. Tests that destroy the frame themselves have to clear the
 * fixture's pointer, because TearDown deletes it.
 */
#include "command_ids.h"

#include "tests/previewer/gui/frame_fixture.h"

#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace pelorinpr;
using testing_support::PreviewerFrame;
using testing_support::PumpUntil;
using namespace std::chrono_literals;

// The trailing space is part of the title even when no file name follows, so an empty path gives
// exactly this text.
constexpr const char* kPrefix = "Pelorin Studio Previewer: ";

TEST_F(PreviewerFrame, MenuWithItsItemsAndCommandIds) {
    EXPECT_STREQ(frame->GetClassInfo()->GetClassName(), L"CMainFrame");
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&View");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Help");

    // Label, id (0: a submenu), checkable, of every item in order.
    const auto expect = [](const wxMenu* menu, std::vector<std::tuple<std::string, int, bool>> items) {
        // The size check guards the indexing below. Its ASSERT returns from the lambda alone, so a
        // wrong menu is reported and the test goes on to the next one.
        const wxMenuItemList& actual = menu->GetMenuItems();
        ASSERT_EQ(actual.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto& [label, id, checkable] = items[i];
            EXPECT_EQ(actual[i]->GetItemLabel(), label) << i;
            // An expected id of 0 leaves the actual id unchecked, which is how submenu items are
            // listed. Separators are compared, since wx gives each of them wxID_SEPARATOR.
            if (id != 0) {
                EXPECT_EQ(actual[i]->GetId(), id) << label;
            }
            EXPECT_EQ(actual[i]->IsCheckable(), checkable) << label;
        }
    };
    expect(bar->GetMenu(0), {{"Reload", WxId(32771), false},
                             {"Reload on Change", WxId(32772), true},
                             {"", wxID_SEPARATOR, false},
                             {"&Open...\tCtrl+O", WxId(57601), false},
                             {"Open &Recent", 0, false},
                             {"Save &Screenshot...\tF5", WxId(32773), false},
                             {"", wxID_SEPARATOR, false},
                             {"E&xit", WxId(57665), false}});
    const wxMenuItemList& file = bar->GetMenu(0)->GetMenuItems();
    EXPECT_EQ(file[0]->GetHelp(), "Reload current file.");
    EXPECT_TRUE(file[1]->IsChecked()) << "on by default";
    expect(bar->GetMenu(1), {{"&Viewpoints", 0, false},
                             {"&Back to Authored View", WxId(32775), false},
                             {"Show &All", WxId(32776), false},
                             {"&Straighten Horizon", WxId(32777), false},
                             {"&Navigation", 0, false},
                             {"&Headlight", WxId(32778), true},
                             {"&Pause Animation", WxId(32779), true},
                             {"", wxID_SEPARATOR, false},
                             {"Shadin&g", 0, false},
                             {"Bo&unding Boxes", WxId(32791), true},
                             {"A&xes", WxId(32792), true},
                             {"", wxID_SEPARATOR, false},
                             {"&Copy View as Viewpoint\tCtrl+Shift+C", WxId(32780), false},
                             {"Scene &Information\tCtrl+I", WxId(32790), false},
                             {"", wxID_SEPARATOR, false},
                             {"C&onsole", WxId(32774), true},
                             {"P&ick Mode", WxId(32782), true},
                             {"", wxID_SEPARATOR, false},
                             {"Download From the Network", WxId(32781), true}});
    EXPECT_FALSE(bar->GetMenu(1)->GetMenuItems().back()->IsChecked()) << "off by default";
    // The index counts separators too: Viewpoints to Pause Animation are items 0 to 6, the
    // separator is 7, and Shading is 8.
    const wxMenu* shading = bar->GetMenu(1)->GetMenuItems()[8]->GetSubMenu();
    ASSERT_NE(shading, nullptr);
    expect(shading, {{"&Phong", kWxShadingFirst, true},
                     {"&Gouraud", kWxShadingFirst + 1, true},
                     {"&Flat", kWxShadingFirst + 2, true},
                     {"&Wireframe", kWxShadingFirst + 3, true},
                     {"P&oints", kWxShadingFirst + 4, true}});
    EXPECT_TRUE(shading->IsChecked(kWxShadingFirst + 1)) << "the player's own by default";
    expect(bar->GetMenu(2), {{"&About Pelorin Studio Previewer...", WxId(57664), false}});
    // Ids in wx have to stay within the positive range of a signed 16-bit number, up to 32767.
    // Commands such as 57601 lie above it, which is why the tests pass ids through WxId instead of
    // using them directly.
    for (const IdMapping& mapping : kIdMappings) EXPECT_LT(mapping.wx, 0x7FFF) << mapping.original;
}

TEST_F(PreviewerFrame, RebarAlongTheTopTheBorderedViewFillingTheRestAndTheStatusBarBelow) {
    frame->SetClientSize(600, 400);
    frame->Show();
    // A top-level window may get its new size only after the event loop has run, so the geometry
    // is not read until the client area really is 600 by 400.
    ASSERT_TRUE(PumpUntil([&] { return frame->GetClientSize() == wxSize(600, 400); }));
    frame->Layout();
    // Comparing addresses proves that the frame's own members carry these ids, not other windows
    // created beside them.
    EXPECT_EQ(frame->FindWindow(WxId(AFX_IDW_PANE_FIRST)), &frame->m_wndView);
    EXPECT_EQ(frame->FindWindow(WxId(AFX_IDW_REBAR)), &frame->m_wndReBar);
    const wxRect bar = frame->m_wndReBar.GetRect();
    const wxRect view = frame->m_wndView.GetRect();
    EXPECT_EQ(bar.GetTopLeft(), wxPoint(0, 0));
    EXPECT_EQ(bar.width, 600);
    EXPECT_GT(bar.height, 0);
    // The view takes exactly what the bar leaves: with a bar 30 pixels high it must be 600 by 370,
    // starting at y = 30, with no gap or overlap.
    EXPECT_EQ(view, wxRect(0, bar.height, 600, 400 - bar.height));
    const wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    // The status bar lies outside the client area and is sized separately, so its width is awaited
    // by itself. For the same reason the positions below are compared in screen coordinates.
    ASSERT_TRUE(PumpUntil([&] { return status->GetSize().x == 600; }));
    const wxRect statusOnScreen = status->GetScreenRect();
    EXPECT_GE(statusOnScreen.y, frame->m_wndView.GetScreenRect().GetBottom()) << "under the view";
    EXPECT_EQ(statusOnScreen.width, frame->GetClientSize().x);
    EXPECT_EQ(frame->GetStatusBarPane(), -1) << "menu prompts stay off it";
    EXPECT_EQ(frame->m_wndView.GetBorder(), wxBORDER_SUNKEN) << "the view trades the border for a client edge";
    EXPECT_FALSE(frame->m_wndReBar.AcceptsFocus()) << "the focus belongs to the view";
}

// The window's icon at every size of the icon theme, each drawn from the SVG
// at its own size, none blank.
TEST_F(PreviewerFrame, IconAtEverySizeOfTheIconTheme) {
    const wxIconBundle& icons = frame->GetIcons();
    ASSERT_EQ(icons.GetIconCount(), 8u);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        // GetIconOfExactSize gives an invalid icon instead of a scaled neighbour when the size is
        // missing, so IsOk proves that the bundle holds this very size.
        const wxIcon icon = icons.GetIconOfExactSize(size);
        ASSERT_TRUE(icon.IsOk());
        const wxImage image = wxBitmap(icon).ConvertToImage();
        ASSERT_EQ(image.GetSize(), wxSize(size, size));
        int drawn = 0;
        for (int y = 0; y < size; ++y) {
            // A pixel counts as drawn when its alpha is above zero. Without an alpha channel every
            // pixel counts, which then fails the upper bound below: at size 16 the count must lie
            // strictly between 64 and 256.
            for (int x = 0; x < size; ++x) drawn += !image.HasAlpha() || image.GetAlpha(x, y) > 0;
        }
        EXPECT_GT(drawn, size * size / 4);
        EXPECT_LT(drawn, size * size) << "the SVG's transparent corners";
    }
}

// A path given to SetScenePath and the text expected after kPrefix in the title.
struct TitleCase {
    const char* path;
    const char* shown;
};

TEST_F(PreviewerFrame, TitleShowsTheFileNameAndTheViewGetsTheWholePath) {
    EXPECT_EQ(frame->GetTitle(), "DrellPlayer") << "before any path is set";
    // The name starts after the last slash or backslash, whichever comes later, so a path ending
    // in a separator shows nothing. A separator at the very start does not count: "/park.x3d" and
    // "/" are shown whole. In the last case the byte 0xE9 is not valid UTF-8 and appears as its
    // octal escape, \351.
    const TitleCase cases[] = {
        {"", ""},
        {"C:\\scenes\\park.x3d", "park.x3d"},
        {"C:/scenes\\sub/park.x3d", "park.x3d"},
        {"C:\\scenes/sub\\park.x3d", "park.x3d"},
        {"/home/ann/scenes/park.x3d", "park.x3d"},
        {"park.x3d", "park.x3d"},
        {"\\park.x3d", "\\park.x3d"},
        {"/park.x3d", "/park.x3d"},
        {"a/park.x3d", "park.x3d"},
        {"C:\\scenes\\", ""},
        {"/home/ann/scenes/", ""},
        {"/", "/"},
        {"/scènes/parc d'été.x3d", "parc d'été.x3d"},
        {"/s/caf\xE9.x3d", "caf\\351.x3d"},
    };
    for (const TitleCase& c : cases) {
        frame->SetScenePath(c.path);
        EXPECT_EQ(frame->GetTitle().utf8_string(), std::string(kPrefix) + c.shown) << c.path;
        // The view keeps the path byte for byte, including the byte that the title had to escape.
        EXPECT_EQ(frame->m_wndView.ScenePath(), c.path);
    }
}

TEST_F(PreviewerFrame, SizeChangeMarksTheViewForFitting) {
    // Without a player the first paint tries to create one and leaves
    // nothing to fit; a size change marks the view again.
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->m_wndView.IsControlCreated(); }));
    EXPECT_FALSE(frame->m_wndView.IsFitPending());
    // The event goes straight to the handlers and the window keeps its real size. Nothing pumps
    // the event loop before the check, so the mark is read before another paint can run.
    wxSizeEvent size(wxSize(500, 300), frame->GetId());
    size.SetEventObject(frame);
    frame->ProcessWindowEvent(size);
    EXPECT_TRUE(frame->m_wndView.IsFitPending());
}

TEST_F(PreviewerFrame, ARealResizeFitsThePlayerToTheView) {
    RunPlayer();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    const wxSize before = frame->m_wndView.HostWindow()->GetSize();
    frame->SetClientSize(frame->GetClientSize() + wxSize(40, 30));
    const auto fitted = [&] {
        return frame->m_wndView.HostWindow()->GetRect() ==
               frame->m_wndView.GetClientRect().Deflate(pelorinpr::CONTROL_INSET);
    };
    // Both conditions are needed: the host window may already fit the old size, so fitting alone
    // could hold before the resize has arrived. Deflate takes CONTROL_INSET off each side, so the
    // host is smaller than the client area by twice that in each direction.
    EXPECT_TRUE(PumpUntil([&] { return frame->m_wndView.HostWindow()->GetSize() != before && fitted(); }));
}

TEST_F(PreviewerFrame, FocusGivenToTheFrameGoesToTheView) {
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    // Sending the event by hand runs the frame's focus handler whatever the window manager does.
    // The focus change that follows is real, which is why the frame must be on screen first.
    wxFocusEvent focus(wxEVT_SET_FOCUS, frame->GetId());
    focus.SetEventObject(frame);
    frame->ProcessWindowEvent(focus);
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == &frame->m_wndView; }));
}

TEST_F(PreviewerFrame, CommandsAreOfferedToTheViewFirst) {
    // The path is set before the player starts, so its first load happens within RunPlayer, which
    // discards it. The lists checked below then hold just the loads caused by the commands.
    frame->SetScenePath("/s/park.x3d");
    RunPlayer();
    int viewSaw = 0;
    bool viewTakes = true;
    frame->m_wndView.Bind(
        wxEVT_MENU,
        [&](wxCommandEvent& event) {
            ++viewSaw;
            // Skip(false) ends the handling at the view, while Skip(true) lets the command travel
            // on to the frame. Flipping viewTakes thus tests both outcomes with one handler.
            event.Skip(!viewTakes);
        },
        WxId(ID_FILE_RELOAD));
    EXPECT_TRUE(SendMenuCommand(ID_FILE_RELOAD));
    EXPECT_EQ(viewSaw, 1);
    EXPECT_TRUE(TakeReloads().empty()) << "the view took the command";

    viewTakes = false;
    EXPECT_TRUE(SendMenuCommand(ID_FILE_RELOAD));
    EXPECT_EQ(viewSaw, 2);
    EXPECT_EQ(TakeReloads(), std::vector<std::string>{"/s/park.x3d"});
}

// The ten keys of accelerator table 128 and the command each stands for.
struct AcceleratorCase {
    int flags;
    int key;
    int command;
    const char* name;
};
// Ten keys lead to six commands: 57634, 57635, 57637 and 57643 have two keys each, 57680 and 57681
// one. Letters are upper case because key-down events report them so.
constexpr AcceleratorCase kAccelerators[] = {
    {wxACCEL_CTRL, 'C', 57634, "Ctrl+C"},         {wxACCEL_CTRL, 'V', 57637, "Ctrl+V"},
    {wxACCEL_ALT, WXK_BACK, 57643, "Alt+Back"},   {wxACCEL_SHIFT, WXK_DELETE, 57635, "Shift+Delete"},
    {0, WXK_F6, 57680, "F6"},                     {wxACCEL_SHIFT, WXK_F6, 57681, "Shift+F6"},
    {wxACCEL_CTRL, WXK_INSERT, 57634, "Ctrl+Ins"}, {wxACCEL_SHIFT, WXK_INSERT, 57637, "Shift+Ins"},
    {wxACCEL_CTRL, 'X', 57635, "Ctrl+X"},         {wxACCEL_CTRL, 'Z', 57643, "Ctrl+Z"},
};

// Builds a key press for a table lookup without sending it. Each modifier is set explicitly, on or
// off, because the lookup matches the exact combination.
wxKeyEvent KeyEvent(int flags, int key) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = key;
    event.SetControlDown((flags & wxACCEL_CTRL) != 0);
    event.SetShiftDown((flags & wxACCEL_SHIFT) != 0);
    event.SetAltDown((flags & wxACCEL_ALT) != 0);
    return event;
}

TEST_F(PreviewerFrame, AcceleratorKeysAreTakenByTheFrameAndDoNothing) {
    frame->SetScenePath("/s/park.x3d");
    RunPlayer();
    const wxAcceleratorTable* table = frame->GetAcceleratorTable();
    for (const AcceleratorCase& c : kAccelerators) {
        const int command = table->GetCommand(KeyEvent(c.flags, c.key));
        EXPECT_EQ(command, WxId(c.command)) << c.name;
        wxCommandEvent event(wxEVT_MENU, command);
        event.SetEventObject(frame);
        // ProcessWindowEvent returns true when a handler takes the event without skipping it, so
        // the frame must have a handler for these commands even though they change nothing here.
        EXPECT_TRUE(frame->ProcessWindowEvent(event)) << c.name << " is taken";
    }
    // Near misses: an extra modifier, a missing one and a key not in the table each have to give
    // -1, the result for no match.
    EXPECT_EQ(table->GetCommand(KeyEvent(wxACCEL_CTRL | wxACCEL_SHIFT, 'C')), -1);
    EXPECT_EQ(table->GetCommand(KeyEvent(0, 'C')), -1);
    EXPECT_EQ(table->GetCommand(KeyEvent(wxACCEL_CTRL, 'R')), -1);
    EXPECT_TRUE(TakeReloads().empty());
}

// Real key presses with the focus in a window inside the view, where the
// player will be: the accelerator keys never reach it, other keys do.
TEST_F(PreviewerFrame, AcceleratorKeysDoNotReachAWindowInsideTheView) {
    // A plain child window stands in for the player. Its parent, the view, deletes it.
    auto* player = new wxWindow(&frame->m_wndView, wxID_ANY, wxPoint(5, 5), wxSize(100, 100));
    std::vector<int> keysSeen;
    player->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& event) {
        // The modifier keys themselves are no accelerators and reach it.
        const int key = event.GetKeyCode();
        if (key != WXK_SHIFT && key != WXK_CONTROL && key != WXK_ALT) keysSeen.push_back(key);
        event.Skip();
    });
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    player->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == player; }));

    wxUIActionSimulator keyboard;
    for (const AcceleratorCase& c : kAccelerators) {
        keyboard.Char(c.key, c.flags);
        // The plain 'A' marks the end of each round. Keys arrive in order, so once it is seen an
        // accelerator that got through would stand before it: Ctrl+C would leave {'C', 'A'}.
        keyboard.Char('A');
        ASSERT_TRUE(PumpUntil([&] { return !keysSeen.empty() && keysSeen.back() == 'A'; })) << c.name;
        EXPECT_EQ(keysSeen, std::vector<int>{'A'}) << c.name << " reached the player";
        keysSeen.clear();
    }
    // No player was started in this test, so TakeReloads reads the log without waiting for a
    // control.
    EXPECT_TRUE(TakeReloads().empty());
}

TEST_F(PreviewerFrame, ViewDropsTheBrowserBeforeItIsDestroyed) {
    RunPlayer();
    delete frame;
    // Cleared so that TearDown does not delete the frame a second time.
    frame = nullptr;
    const std::vector<std::string> log = recording::Log();
    const auto dropped = std::find(log.begin(), log.end(), "browser/1 Release");
    const auto playerGoes = std::find(log.begin(), log.end(), "control/1 Detach()");
    // The order test alone fails if the release is missing, as dropped is then the end of the log.
    // It would pass if the detach were missing, hence the second condition.
    EXPECT_TRUE(dropped < playerGoes && playerGoes != log.end());
    EXPECT_EQ(recording::LiveObjects(), 0);
}

// Closing while a call into the player waits (a slow scene, File > Reload,
// then File > Exit): the window goes from the screen at once, and the frame
// once the call is over.
TEST_F(PreviewerFrame, ClosedDuringAWaitingCallTheFrameOutlivesTheCall) {
    frame->SetScenePath("/s/park.x3d");
    RunPlayer();
    bool destroyed = false;
    frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        // Destroy events of child windows also propagate up to the frame, so the event object has
        // to be compared.
        destroyed |= event.GetEventObject() == frame;
        event.Skip();
    });
    // Both flags start at the value that fails, so the test cannot pass if the sampling callback
    // never runs.
    bool hiddenDuringCall = false;
    bool destroyedDuringCall = true;
    // The first callback closes the frame while GetScene waits, and the second records the frame's
    // state. The checks after SendMenuCommand run without pumping, so all of this has to happen
    // inside that one call.
    recording::SetWaitInCall(
        "browser GetScene", 300ms, [&] { frame->Close(); },
        [&] {
            hiddenDuringCall = !frame->IsShown();
            destroyedDuringCall = destroyed;
        });
    EXPECT_TRUE(SendMenuCommand(ID_FILE_RELOAD));
    EXPECT_TRUE(hiddenDuringCall);
    EXPECT_FALSE(destroyedDuringCall);
    EXPECT_TRUE(PumpUntil([&] { return destroyed; }));
    // Cleared only after the destroy event has come, because the handler above compares against
    // this pointer by reference. Left set, it would make TearDown delete the frame again.
    frame = nullptr;
    EXPECT_TRUE(PumpUntil([] { return recording::LiveObjects() == 0; })) << "the browser went with the view";
    EXPECT_EQ(recording::Misuses(), 0) << ::testing::PrintToString(recording::Log());
}

}  // namespace
