// The previewer's frame with the real player: every problem of a scene in
// the console pane with its file and line, counted in the status bar and
// written to standard error; the pane starts afresh at each reload, and a
// double-click copies a row's "file:line".

#include "platform/com/component_registration.h"
#include "tests/player/hosted/frame_console.h"
#include "tests/player/hosted/stdout_capture.h"
#include "tests/previewer/gui/gui_test_app.h"
#include "tests/support/runtime_sandbox.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <filesystem>
#include <string>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Drives the previewer's frame over fixture scenes and compares the places where a problem shows
// up: the console's rows, the status bar's summary and standard error. The fixture registers the
// player and loads the frame; a test then sets a scene path, shows the frame and pumps the event
// loop until the rows it expects are there. Since rows arrive while the loop runs, tests find them
// by their text, except row 0, which holds the reload line after a reload. A row's columns are
// severity (0), source (1) and message (2).
const fs::path kProblems = fs::path(PLAYER_FIXTURE_DIR) / "problems";
const fs::path kArtifacts = fs::path(ARTIFACT_DIR) / "previewer";

class ProblemsConsole : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(com::RegisterServer(PLAYER_COMPONENT_PATH), com::S_OK);
        frame = new pelorinpr::CMainFrame;
        ASSERT_TRUE(frame->LoadFrame());
        frame->SetSize(0, 0, 640, 480);
    }
    void TearDown() override { delete frame; }

    pelorinpr::CProblemsConsole& Console() { return frame->ProblemsConsole(); }
    std::string Cell(long row, int column) { return ConsoleCell(*frame, row, column); }
    long RowWith(const std::string& part) { return ConsoleRowWith(*frame, part); }
    // Looks for all parts afresh on each pass, so the rows may arrive in any order. A timeout
    // gives false instead of a test failure, which lets the caller print what standard error held.
    bool WaitForRows(const std::vector<std::string>& parts) {
        return PumpUntil(
            [&] {
                for (const std::string& part : parts) {
                    if (RowWith(part) < 0) return false;
                }
                return true;
            },
            std::chrono::seconds(60));
    }
    std::string StatusText() { return frame->GetStatusBar()->GetStatusText().utf8_string(); }
    bool SendMenuCommand(int originalId) { return testing_support::SendMenuCommand(*frame, originalId); }

    // Both sandboxes are constructed before SetUp registers the player and destroyed after
    // TearDown deletes the frame, so they surround the frame's whole life.
    HiveSandbox hive;
    RuntimeSandbox runtime;
    // Stays null if registration fails in SetUp. GoogleTest still runs TearDown then, and deleting
    // null does nothing.
    pelorinpr::CMainFrame* frame = nullptr;
};

TEST_F(ProblemsConsole, EveryProblemOfTheSceneIsListedWithItsPlaceCountedAndOnStandardError) {
    // Capturing starts before the scene path is set, so that nothing told during the load is
    // missed.
    StdoutCapture errors(stderr);
    frame->SetScenePath((kProblems / "scene.x3d").string());
    frame->Show();
    // The source cell stops at the line, while standard error adds the column: "scene.x3d:13"
    // against "scene.x3d:13:5". The script's note has no line, so its source is the file name
    // alone.
    const struct {
        const char* text;
        const char* severity;
        const char* source;
        const char* onStandardError;
    } expected[] = {
        {"Unknown node type 'Blob'", "error", "scene.x3d:13", "pelorinpr: scene.x3d:13:5: error: XML Parser: Unknown"},
        {"thrown on purpose", "error", "scene.x3d:14", "pelorinpr: scene.x3d:14:13: error: JavaScript Error in Script"},
        {"does not take \"lots\"", "warning", "scene.x3d:8", "pelorinpr: scene.x3d:8:62: warning: Material"},
        {"textures/missing.png", "error", "scene.x3d:9",
         "pelorinpr: scene.x3d:9:9: error: textures/missing.png: not found beside the scene\n"},
        {"hello from the script", "note", "scene.x3d", "pelorinpr: scene.x3d: note: hello from the script"},
    };
    std::vector<std::string> texts;
    for (const auto& e : expected) texts.emplace_back(e.text);
    const bool listed = WaitForRows(texts);
    // Read before the assertion, so that a timeout's message can show what was told.
    const std::string told = errors.Text();
    ASSERT_TRUE(listed) << told;
    for (const auto& e : expected) {
        const long row = RowWith(e.text);
        EXPECT_EQ(Cell(row, 0), e.severity) << e.text;
        EXPECT_EQ(Cell(row, 1), e.source) << e.text;
        EXPECT_NE(told.find(e.onStandardError), std::string::npos) << e.onStandardError << "\n" << told;
    }
    EXPECT_EQ(Cell(RowWith("textures/missing.png"), 2), "textures/missing.png: not found beside the scene")
        << "the url as written, and why it was not read";
    // The three error rows and the one warning of the table give this text; the search leaves open
    // what else the status bar says around it.
    EXPECT_NE(StatusText().find("3 errors, 1 warning"), std::string::npos) << StatusText();

    // The rows were gathered while the pane was hidden, so showing it is not a condition for
    // collecting problems.
    EXPECT_FALSE(Console().IsPaneShown());
    ASSERT_TRUE(SendMenuCommand(pelorinpr::ID_VIEW_CONSOLE));
    EXPECT_TRUE(Console().IsPaneShown());
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(pelorinpr::WxId(pelorinpr::ID_VIEW_CONSOLE)));
    // The condition is never true, so this pumps events for the full two seconds and gives the
    // pane time to be painted before the screen is copied.
    PumpUntil([] { return false; }, std::chrono::seconds(2));
    wxScreenDC screen;
    const wxRect rect = frame->GetScreenRect();
    wxBitmap shot(rect.width, rect.height);
    {
        // The memory DC lives in its own block because the bitmap must be deselected from it
        // before it is saved.
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    fs::create_directories(kArtifacts);
    // Saving as PNG needs this handler; wxImage takes ownership of it.
    wxImage::AddHandler(new wxPNGHandler);
    EXPECT_TRUE(shot.SaveFile((kArtifacts / "problems-console.png").string(), wxBITMAP_TYPE_PNG));

    EXPECT_EQ(CopiedFromRow(*frame, RowWith("Unknown node type 'Blob'")), "scene.x3d:13");

    // The same command toggles the pane, so the click below starts from a closed one.
    ASSERT_TRUE(SendMenuCommand(pelorinpr::ID_VIEW_CONSOLE));
    EXPECT_FALSE(Console().IsPaneShown());
    // Not a menu command: a click on the status bar opens the pane.
    wxMouseEvent click(wxEVT_LEFT_UP);
    // ProcessEvent handles the click before it returns, so the pane can be checked without
    // pumping.
    click.SetEventObject(frame->GetStatusBar());
    frame->GetStatusBar()->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(Console().IsPaneShown());
}

TEST_F(ProblemsConsole, AReloadStartsThePaneAfreshWithItsTime) {
    frame->SetScenePath((kProblems / "scene.x3d").string());
    frame->Show();
    // At least one problem must be listed before the reload, or there would be nothing for it to
    // clear.
    ASSERT_TRUE(WaitForRows({"thrown on purpose"}));
    frame->m_wndView.ReloadScene();
    ASSERT_TRUE(PumpUntil([&] { return Cell(0, 2).starts_with("Reloaded "); }, std::chrono::seconds(30)));
    // Checked straight after the wait, before pumping again, because the new load's problems add
    // rows of their own.
    EXPECT_EQ(Console().Pane().GetItemCount(), 1) << "only the reload's own line so far";
    // The time itself varies, so only the length is compared: 9 characters for "Reloaded " and 8
    // for the time make 17.
    EXPECT_EQ(Cell(0, 2).size(), std::string("Reloaded 14:02:31").size()) << Cell(0, 2);
    EXPECT_TRUE(WaitForRows({"thrown on purpose", "Unknown node type 'Blob'", "textures/missing.png"}));
    // The first load had counted at least one error, so a count carried over would be above three.
    EXPECT_EQ(Console().Problems().Errors(), 3u) << "counted afresh";
    EXPECT_TRUE(Cell(0, 2).starts_with("Reloaded ")) << "stays the first line";
}

// The page's own checks of the scene and of the file it inlines are
// listed at their places too, and told again on every load.
TEST_F(ProblemsConsole, TheScenesChecksAreListedAtTheirPlacesOnEveryLoad) {
    StdoutCapture errors(stderr);
    frame->SetScenePath((kProblems / "checked.x3d").string());
    frame->Show();
    const std::vector<std::string> found{"DEF name 'Arm' is defined twice; first at line 4.",
                                         "IndexedFaceSet: coordIndex 5 is past the end of the 3 points"};
    const bool listed = WaitForRows(found);
    const std::string told = errors.Text();
    ASSERT_TRUE(listed) << told;
    EXPECT_EQ(Cell(RowWith(found[0]), 0), "error");
    EXPECT_EQ(Cell(RowWith(found[0]), 1), "checked.x3d:5");
    // A problem in an inlined file carries that file's path relative to the scene's folder, not
    // the scene's own name.
    EXPECT_EQ(Cell(RowWith(found[1]), 1), "parts/part.x3d:4");
    EXPECT_NE(told.find("pelorinpr: parts/part.x3d:4:28: error: IndexedFaceSet: coordIndex 5"), std::string::npos)
        << told;
    frame->m_wndView.ReloadScene();
    ASSERT_TRUE(PumpUntil([&] { return Cell(0, 2).starts_with("Reloaded "); }, std::chrono::seconds(30)));
    EXPECT_TRUE(WaitForRows(found));
    // One error from the scene and one from the inlined part; a count kept across the reload would
    // be higher.
    EXPECT_EQ(Console().Problems().Errors(), 2u) << "each told once a load";
}

TEST_F(ProblemsConsole, BrokenXmlIsReportedAtItsLineAndColumn) {
    StdoutCapture errors(stderr);
    frame->SetScenePath((kProblems / "broken.x3d").string());
    frame->Show();
    const bool listed = WaitForRows({"Opening and ending tag mismatch: Shape line 4 and Scene"});
    const std::string told = errors.Text();
    ASSERT_TRUE(listed) << told;
    const long row = RowWith("Opening and ending tag mismatch");
    EXPECT_EQ(Cell(row, 0), "error");
    EXPECT_EQ(Cell(row, 1), "broken.x3d:6");
    EXPECT_NE(told.find("pelorinpr: broken.x3d:6:"), std::string::npos) << told;
    EXPECT_EQ(Console().Problems().Errors(), 1u) << "said once: " << told;
    EXPECT_NE(StatusText().find("1 error"), std::string::npos) << StatusText();
}

}  // namespace
