// Where the main window opens: a useful size in the middle of the screen
// at first, then where the user left it, kept on the screen; --geometry's
// view size wins.

#include "main_frame.h"
#include "window_placement.h"

#include "tests/previewer/gui/frame_fixture.h"

#include <wx/display.h>

namespace {

using namespace pelorinpr;
using testing_support::TestApp;

// Parsing is strict: exactly five numbers, a size above zero and a last one of 0 or 1. Anything
// else reads as nothing stored. A negative position is valid, and each accepted text must be
// written back unchanged.
TEST(WindowPlacementText, ReadBackAsWritten) {
    const std::pair<const char*, std::optional<WindowPlacement>> cases[] = {
        {"10 20 800 600 0", WindowPlacement{wxRect(10, 20, 800, 600), false}},
        {"-5 0 1024 700 1", WindowPlacement{wxRect(-5, 0, 1024, 700), true}},
        {"10 20 800 600", std::nullopt},
        {"10 20 800 600 2", std::nullopt},
        {"10 20 0 600 0", std::nullopt},
        {"10 20 800 600 0 9", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, placement] : cases) {
        EXPECT_EQ(ParseWindowPlacement(text), placement) << text;
        if (placement) {
            EXPECT_EQ(FormatWindowPlacement(*placement), text);
        }
    }
}

// On 1024 x 768 the default is 800 x 600 at (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84; a
// panel of 64 moves it to 64 + (960 - 800) / 2 = 144. A stored 500 x 400 at 2000, -50 keeps its
// size and is pushed back to 1024 - 500 = 524, 0. Sizes are held between 320 x 240 and the screen.
TEST(WindowPlacementOnScreen, StoredKeptOnTheScreenElseDefaultCentred) {
    const wxRect screen(0, 0, 1024, 768);
    const struct {
        const char* name;
        wxRect onScreen;
        std::optional<WindowPlacement> stored;
        wxRect placed;
    } cases[] = {
        {"nothing stored", screen, std::nullopt, wxRect(112, 84, 800, 600)},
        {"nothing stored, large screen", wxRect(0, 0, 1920, 1080), std::nullopt, wxRect(320, 180, 1280, 720)},
        {"nothing stored, small screen", wxRect(0, 0, 640, 480), std::nullopt, wxRect(0, 0, 640, 480)},
        {"nothing stored, panel on the left", wxRect(64, 0, 960, 768), std::nullopt, wxRect(144, 84, 800, 600)},
        {"stored", screen, WindowPlacement{wxRect(30, 40, 900, 650), false}, wxRect(30, 40, 900, 650)},
        {"stored off the screen", screen, WindowPlacement{wxRect(2000, -50, 500, 400), false},
         wxRect(524, 0, 500, 400)},
        {"stored larger than the screen", screen, WindowPlacement{wxRect(10, 10, 3000, 2000), true}, screen},
        {"stored too small", screen, WindowPlacement{wxRect(10, 10, 20, 20), false}, wxRect(10, 10, 320, 240)},
    };
    for (const auto& c : cases) EXPECT_EQ(FrameRectOnScreen(c.stored, c.onScreen), c.placed) << c.name;
}

class WindowPlacementAtStart : public ::testing::Test {
protected:
    // Runs before the sandboxes are destroyed, so the frame never outlives the settings it uses.
    // Deleting null does nothing, which covers a start that failed.
    void TearDown() override {
        delete Frame();
        TestApp().SetTopWindow(nullptr);
    }
    CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(TestApp().GetTopWindow()); }
    wxRect Screen() { return wxDisplay(0U).GetClientArea(); }

    testing_support::HiveSandbox hive;
    testing_support::RuntimeSandbox runtime;
};

TEST_F(WindowPlacementAtStart, FirstRunCentredThenAsLeftThenTheGeometrysViewSize) {
    ASSERT_TRUE(TestApp().Start({"pelorinpr", "/s/park.x3d"}));
    EXPECT_EQ(Frame()->GetRect(), FrameRectOnScreen(std::nullopt, Screen()));
    Frame()->SetSize(wxRect(30, 40, 700, 500));
    // Deleting a window sends no close event, so the frame is closed first, as a user would do it.
    ASSERT_TRUE(Frame()->Close());
    delete Frame();
    EXPECT_EQ(ReadWindowPlacement(), (WindowPlacement{wxRect(30, 40, 700, 500), false}));

    ASSERT_TRUE(TestApp().Start({"pelorinpr", "/s/park.x3d"}));
    EXPECT_EQ(Frame()->GetRect(), wxRect(30, 40, 700, 500));
    delete Frame();

    ASSERT_TRUE(TestApp().Start({"pelorinpr", "--geometry", "410x290+5+6", "/s/park.x3d"}));
    // The placement stored above is still there and must give way. The size asked for is the
    // drawing area's, so the frame itself may be larger, while the position is the frame's.
    EXPECT_EQ(ViewDrawingSize(*Frame()), wxSize(410, 290));
    EXPECT_EQ(Frame()->GetPosition(), wxPoint(5, 6));
}

}  // namespace
