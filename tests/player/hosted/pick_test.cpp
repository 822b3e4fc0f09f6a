// Clicking a shape names it: a Ctrl+click on each of three shapes, one of
// them in the file an Inline brings in, another USE'd again, puts its type, DEF name, the DEF
// names down to it and its file and line in the status bar and in the
// console, whose row copies "file:line"; a click on the background says
// no shape is there. A Ctrl+drag turns nothing, and in Pick Mode a plain
// click picks.

#include "platform/com/component_registration.h"
#include "tests/player/hosted/frame_console.h"
#include "tests/previewer/gui/gui_test_app.h"
#include "tests/support/child_process.h"
#include "tests/support/runtime_sandbox.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const fs::path kScene = fs::path(PLAYER_FIXTURE_DIR) / "pick" / "world.x3d";
const fs::path kArtifacts = fs::path(ARTIFACT_DIR) / "previewer";

struct Colour {
    unsigned char red, green, blue;
};

class Picking : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
        ASSERT_EQ(com::RegisterServer(PLAYER_COMPONENT_PATH), com::S_OK);
        frame = new pelorinpr::CMainFrame;
        ASSERT_TRUE(frame->LoadFrame());
        frame->SetSize(0, 0, 640, 480);
        frame->SetScenePath(kScene.string());
        frame->Show();
    }
    void TearDown() override { delete frame; }

    pelorinpr::CProblemsConsole& Console() { return frame->ProblemsConsole(); }
    std::string StatusText() { return frame->GetStatusBar()->GetStatusText().utf8_string(); }
    std::string Cell(long row, int column) { return ConsoleCell(*frame, row, column); }
    long Rows() { return Console().Pane().GetItemCount(); }

    // What the screen shows of `rect`, as X draws it (WebKit's pictures
    // do not reach a DC's copy of the screen).
    static wxImage Import(const wxRect& rect) {
        const Finished grabbed =
            RunProgram({"import", "-window", "root", "-crop",
                        std::to_string(rect.width) + "x" + std::to_string(rect.height) + "+" + std::to_string(rect.x) +
                            "+" + std::to_string(rect.y),
                        "-depth", "8", "rgb:-"});
        const std::size_t bytes = static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height) * 3;
        if (grabbed.status != 0 || grabbed.out.size() != bytes) return {};
        wxImage image(rect.width, rect.height, false);
        std::copy(grabbed.out.begin(), grabbed.out.end(), image.GetData());
        return image;
    }
    // The view as the screen shows it.
    wxImage Grab() { return Import(frame->m_wndView.GetScreenRect()); }
    // The view once it shows all of `colours` and has come to rest.
    std::optional<wxImage> GrabAtRest(const std::vector<Colour>& colours) {
        std::optional<wxImage> previous;
        std::optional<wxImage> rest;
        PumpUntil(
            [&] {
                const wxImage now = Grab();
                const bool same = previous && Same(*previous, now);
                previous = now;
                for (const Colour& colour : colours) {
                    if (!Middle(now, colour)) return false;
                }
                if (same) rest = now;
                return same;
            },
            std::chrono::seconds(60));
        if (!rest && previous && previous->IsOk()) {
            fs::create_directories(kArtifacts);
            wxImage::AddHandler(new wxPNGHandler);
            previous->SaveFile((kArtifacts / "pick-not-shown.png").string(), wxBITMAP_TYPE_PNG);
        }
        return rest;
    }
    static bool Same(const wxImage& a, const wxImage& b) {
        return a.IsOk() && b.IsOk() && a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
               std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
    }
    // The middle of the points of `colour` in the view, or in its left,
    // middle or right third (0, 1, 2), in screen pixels.
    std::optional<wxPoint> Middle(const wxImage& image, Colour colour, int third = -1) {
        if (!image.IsOk()) return std::nullopt;
        const int from = third < 0 ? 0 : image.GetWidth() * third / 3;
        const int to = third < 0 ? image.GetWidth() : image.GetWidth() * (third + 1) / 3;
        long x = 0, y = 0, count = 0;
        const unsigned char* data = image.GetData();
        for (int row = 0; row < image.GetHeight(); ++row) {
            for (int column = from; column < to; ++column) {
                const unsigned char* at = data + (static_cast<long>(row) * image.GetWidth() + column) * 3;
                const auto near = [](unsigned char a, unsigned char b) { return std::abs(a - b) < 24; };
                if (near(at[0], colour.red) && near(at[1], colour.green) && near(at[2], colour.blue)) {
                    x += column;
                    y += row;
                    ++count;
                }
            }
        }
        if (count < 50) return std::nullopt;
        const wxPoint origin = frame->m_wndView.GetScreenRect().GetTopLeft();
        return wxPoint(origin.x + static_cast<int>(x / count), origin.y + static_cast<int>(y / count));
    }
    // Clicks at `at` with xdotool, Ctrl held when `control`, and waits
    // until the status bar shows `expected`.
    bool ClickShows(wxPoint at, bool control, const std::string& expected) {
        frame->SetStatusText("");
        std::vector<std::string> argv{"xdotool", "mousemove", "--sync", std::to_string(at.x), std::to_string(at.y)};
        if (control) argv.insert(argv.end(), {"keydown", "ctrl"});
        argv.insert(argv.end(), {"click", "1"});
        if (control) argv.insert(argv.end(), {"keyup", "ctrl"});
        EXPECT_EQ(RunProgram(argv).status, 0);
        return PumpUntil([&] { return StatusText() == expected; }, std::chrono::seconds(30));
    }
    long RowWith(const std::string& part) { return ConsoleRowWith(*frame, part); }
    bool SendMenuCommand(int originalId) { return testing_support::SendMenuCommand(*frame, originalId); }

    HiveSandbox hive;
    RuntimeSandbox runtime;
    pelorinpr::CMainFrame* frame = nullptr;
};

constexpr Colour kRed{255, 0, 0};
constexpr Colour kGreen{0, 255, 0};
constexpr Colour kBlue{0, 0, 255};
constexpr Colour kWhite{255, 255, 255};
constexpr const char* kRedPicked = "Shape 'RedBox' at world.x3d:8 (Left > RedBox)";

TEST_F(Picking, ACtrlClickNamesEachShapeAtItsLineInItsFileAndTheBackgroundNothing) {
    const std::optional<wxImage> shown = GrabAtRest({kRed, kGreen, kBlue});
    ASSERT_TRUE(shown) << "the three shapes never showed";
    const struct {
        Colour colour;
        int third;
        const char* status;
        const char* row;
        const char* source;
    } cases[] = {
        {kRed, 0, kRedPicked, "Shape 'RedBox' (Left > RedBox)", "world.x3d:8"},
        {kGreen, 1, "Shape at world.x3d:14 (Middle)", "Shape (Middle)", "world.x3d:14"},
        {kBlue, 2, "Shape 'BlueBox' at parts/roof.x3dv:7 (Roof > Tile > BlueBox)", "Shape 'BlueBox' (Roof > Tile > BlueBox)",
         "parts/roof.x3dv:7"},
        // The same shape again, through a USE below the sphere: named where it was clicked.
        {kRed, 1, "Shape 'RedBox' at world.x3d:23 (RedBox)", "Shape 'RedBox' (RedBox)", "world.x3d:23"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const std::optional<wxPoint> at = Middle(*shown, c.colour, c.third);
        ASSERT_TRUE(at);
        EXPECT_TRUE(ClickShows(*at, true, c.status)) << StatusText();
        const long row = RowWith(c.row);
        ASSERT_GE(row, 0);
        EXPECT_EQ(Cell(row, 0), "note");
        EXPECT_EQ(Cell(row, 1), c.source);
    }
    EXPECT_EQ(Console().Problems().Errors() + Console().Problems().Warnings(), 0u) << "a pick is no problem";

    const long rows = Rows();
    const std::optional<wxPoint> background = Middle(*shown, kWhite);
    ASSERT_TRUE(background);
    EXPECT_TRUE(ClickShows({background->x, frame->m_wndView.GetScreenRect().GetTop() + 20}, true, "No shape there")) << StatusText();
    EXPECT_EQ(Rows(), rows) << "nothing to list";

    // The console's row copies its place, as a problem's does.
    EXPECT_EQ(CopiedFromRow(*frame, RowWith("BlueBox")), "parts/roof.x3dv:7");

    Console().ShowPane(true);
    const std::optional<wxImage> withConsole = GrabAtRest({kRed, kGreen, kBlue});
    ASSERT_TRUE(withConsole);
    fs::create_directories(kArtifacts);
    wxImage::AddHandler(new wxPNGHandler);
    EXPECT_TRUE(Import(frame->GetScreenRect()).SaveFile((kArtifacts / "pick.png").string(), wxBITMAP_TYPE_PNG));
}

TEST_F(Picking, ACtrlDragTurnsNothingAndInPickModeAPlainClickPicks) {
    const std::optional<wxImage> shown = GrabAtRest({kRed, kGreen, kBlue});
    ASSERT_TRUE(shown) << "the three shapes never showed";
    const wxPoint green = *Middle(*shown, kGreen);
    const wxPoint red = *Middle(*shown, kRed, 0);

    // A drag from the middle, Ctrl held: the viewer would turn the scene.
    EXPECT_EQ(RunProgram({"xdotool", "mousemove", "--sync", std::to_string(green.x), std::to_string(green.y), "keydown",
                          "ctrl", "mousedown", "1", "mousemove", std::to_string(green.x + 40),
                          std::to_string(green.y + 20), "mousemove", std::to_string(green.x + 80),
                          std::to_string(green.y + 40), "mouseup", "1", "keyup", "ctrl"})
                  .status,
              0);
    // Told after the drag's events: the drag is over when it shows.
    EXPECT_TRUE(ClickShows(red, true, kRedPicked)) << StatusText();
    const std::optional<wxImage> after = GrabAtRest({kRed, kGreen, kBlue});
    ASSERT_TRUE(after);
    EXPECT_TRUE(Same(*shown, *after)) << "the Ctrl+drag turned the view";

    // A plain click picks only in Pick Mode: the Ctrl+click after it is the
    // one told, and the only row more.
    const long rows = Rows();
    EXPECT_EQ(RunProgram({"xdotool", "mousemove", "--sync", std::to_string(green.x), std::to_string(green.y), "click",
                          "1"})
                  .status,
              0);
    EXPECT_TRUE(ClickShows(red, true, kRedPicked)) << StatusText();
    EXPECT_EQ(Rows(), rows + 1);
    ASSERT_TRUE(SendMenuCommand(pelorinpr::ID_VIEW_PICK_MODE));
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(pelorinpr::WxId(pelorinpr::ID_VIEW_PICK_MODE)));
    EXPECT_TRUE(ClickShows(green, false, "Shape at world.x3d:14 (Middle)")) << StatusText();

    // Kept for the scene loaded again.
    frame->m_wndView.ReloadScene();
    ASSERT_TRUE(PumpUntil([&] { return Cell(0, 2).starts_with("Reloaded "); }, std::chrono::seconds(30)));
    ASSERT_TRUE(GrabAtRest({kRed, kGreen, kBlue}));
    EXPECT_TRUE(ClickShows(red, false, kRedPicked)) << StatusText();
}

}  // namespace
