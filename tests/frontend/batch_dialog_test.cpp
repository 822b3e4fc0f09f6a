/*
 * Drives the batch dialog inside the test process with a fake compiler in place of the real one. A
 * test fills in the controls, sends the Proceed command and then delivers the timer ticks by hand,
 * so it decides when the next file converts. What happened is read back from the controls, the
 * collected messages, the files on disk and the compiler's log. Proceed fixes the list of files
 * and starts the timer; each tick then converts one file, and the tick that finds none left closes
 * the dialog.
 */
#include "tests/frontend/gui_test.h"
#include "tests/frontend/scenes.h"

#include "converter/frontend/progress_ctrl.h"
#include "converter/frontend/single_file_mode.h"
#include "converter/frontend/wx_resources.h"
#include "converter/pipeline/compiler_settings.h"
#include "converter/res/resource.h"

#include "tests/support/fake_compiler.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
namespace res = brasswing::res;
using brasswing::CBrasswingDlg;
using brasswing::CBrasswingDlgTestAccess;
using testing_support::WriteFile;

// Gives each test a stored compiler path and a dialog that is created and shown but not modal.
// Tests that need another compiler path store it over this one before they send Proceed.
class BatchDialogTest : public frontend_test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skip in the base class returns only from the base's SetUp, so it has to be asked for
        // here before a dialog is made.
        if (IsSkipped()) return;
        brasswing::SetCompilerPath(compiler.Path());
        dlg = std::make_unique<CBrasswingDlg>();
        dlg->Create();
        dlg->Show();
    }

    // ChangeValue and SetValue set the controls without sending change events, so the dialog
    // learns of the new values only when it reads its controls.
    void Enter(const std::string& folder, bool recurse) {
        Control<wxTextCtrl>(res::kFolderEdit).ChangeValue(wxString::FromUTF8(folder));
        Control<wxCheckBox>(res::kRecurseCheck).SetValue(recurse);
    }

    // The id must belong to a control of the current dialog and T must be its class, because the
    // result of the cast is used at once.
    template <typename T>
    T& Control(int id) {
        return *dynamic_cast<T*>(dlg->GetDlgItem(id));
    }

    std::string CurrentFile() { return Control<wxStaticText>(res::kCurrentFileText).GetLabel().utf8_string(); }
    int Position() { return Control<wxGauge>(res::kProgressBar).GetValue(); }
    int RangeUpper() { return Control<wxGauge>(res::kProgressBar).GetRange(); }
    bool ProceedEnabled() { return Control<wxButton>(res::kProceedButton).IsEnabled(); }
    bool TimerRunning() { return CBrasswingDlgTestAccess::TimerRunning(*dlg); }
    // Copies the names, so that a list taken after Proceed can be compared with the batch's list
    // later on.
    std::vector<std::string> Files() {
        const auto& files = CBrasswingDlgTestAccess::Batch(*dlg).Files();
        return {files.begin(), files.end()};
    }
    // The log belongs to the fixture, not to a dialog, so it adds up the jobs of all dialogs that
    // one test makes.
    std::vector<std::string> Compiled() { return frontend_test::CompiledSources(compiler.Log()); }

    // Declared before dlg, so the dialog is destroyed first.
    testing_support::FakeCompiler compiler{dir};
    std::unique_ptr<CBrasswingDlg> dlg;
};

TEST_F(BatchDialogTest, ReadyShowsEmptyControlsAndAWindowMenuWithAbout) {
    EXPECT_TRUE(ProceedEnabled());
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(CBrasswingDlgTestAccess::Started(*dlg), 0);
    EXPECT_EQ(Control<wxTextCtrl>(res::kFolderEdit).GetValue(), "");
    EXPECT_FALSE(Control<wxCheckBox>(res::kRecurseCheck).GetValue());
    EXPECT_EQ(CurrentFile(), "");
    EXPECT_EQ(Position(), 0);

    const wxMenuItemList& items = dlg->GetSystemMenu()->GetMenuItems();
    // Stops the test here if the count is wrong, since the lines below index the items. The
    // separator counts as one.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->GetItemLabel(), "&Close");
    EXPECT_TRUE(items[1]->IsSeparator());
    EXPECT_EQ(items[2]->GetItemLabel(), "&About Brasswing...");
    EXPECT_EQ(brasswing::FromWxId(items[2]->GetId()), 16);

    EXPECT_EQ(dlg->GetIcons().GetIconCount(), 2u);
    EXPECT_TRUE(dlg->GetIcons().GetIcon(32).IsOk());
}

TEST_F(BatchDialogTest, ProceedWithoutCompilerLeavesTheDialogBlockedForGood) {
    const std::string folder = frontend_test::MakeThreeScenes(dir);
    // Stored after SetUp has created the dialog, so the message below also shows that the path is
    // looked up when Proceed runs, not when the dialog is made.
    brasswing::SetCompilerPath(dir / "no-compiler-here");
    Enter(folder, true);
    dlg->SendCommand(res::kProceedButton);
    EXPECT_EQ(messages.texts, std::vector<std::string>{brasswing::kCompilerNotConfiguredText});
    EXPECT_FALSE(ProceedEnabled());
    EXPECT_FALSE(TimerRunning());

    // A path stored afterwards does not unblock this run of the dialog.
    brasswing::SetCompilerPath(compiler.Path());
    dlg->SendCommand(res::kProceedButton);
    // Still the one message from the first press: the second neither repeats it nor starts the
    // batch, though the stored path is good by now.
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_FALSE(TimerRunning());
    EXPECT_TRUE(Compiled().empty());
    EXPECT_FALSE(dlg->HasEnded());
}

TEST_F(BatchDialogTest, RunningConvertsOneFilePerTickAndClosesWhenTheListIsUsedUp) {
    const std::string folder = frontend_test::MakeThreeScenes(dir);
    Enter(folder, true);
    dlg->SendCommand(res::kProceedButton);
    ASSERT_TRUE(TimerRunning());
    EXPECT_FALSE(ProceedEnabled());
    const std::vector<std::string> files = Files();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(RangeUpper(), 3);
    EXPECT_EQ(Position(), 0);

    // Edits during the batch change nothing; a second press neither.
    Control<wxTextCtrl>(res::kFolderEdit).ChangeValue("elsewhere");
    // A good scene that arrives after Proceed. It must stay out of the list here and have no
    // late.as at the end, which shows that the folder is not read again while the batch runs.
    WriteFile(dir / "scenes/late.x3d", frontend_test::kBoxScene);
    dlg->SendCommand(res::kProceedButton);
    EXPECT_EQ(Files(), files);

    for (std::size_t k = 0; k < files.size(); ++k) {
        CBrasswingDlgTestAccess::Tick(*dlg);
        EXPECT_EQ(CurrentFile(), files[k]);
        // The gauge counts finished files, not the current one: with three files the ticks leave
        // it at 0, 1 and 2, and the fourth tick closes the dialog without moving it to 3.
        EXPECT_EQ(Position(), static_cast<int>(k)) << "k-1 while the k-th file converts";
        // The box held "elsewhere" before the first tick, so finding the old folder here means
        // that the tick put the dialog's own value back.
        EXPECT_EQ(Control<wxTextCtrl>(res::kFolderEdit).GetValue().utf8_string(), folder) << "written back";
        EXPECT_TRUE(Control<wxCheckBox>(res::kRecurseCheck).GetValue());
        // Cuts the three letters of the extension and keeps the dot: "a.x3d" leaves "a.", to which
        // "as" and "swf" are added.
        const std::string stem = files[k].substr(0, files[k].size() - 3);
        EXPECT_TRUE(fs::exists(stem + "as")) << stem;
        EXPECT_TRUE(fs::exists(stem + "swf")) << stem;

        // A tick before the loop has caught up with this job starts nothing.
        CBrasswingDlgTestAccess::TickNow(*dlg);
        // One job for each tick so far; a second job started by the extra tick would make this k +
        // 2.
        EXPECT_EQ(Compiled().size(), k + 1);
    }
    EXPECT_FALSE(dlg->HasEnded());
    CBrasswingDlgTestAccess::Tick(*dlg);
    EXPECT_EQ(dlg->Result(), res::kIdCancel) << "the tick that finds the list used up closes the dialog";
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(Position(), 2) << "never the upper bound";
    EXPECT_FALSE(fs::exists(dir / "scenes/late.as"));
    EXPECT_TRUE(messages.texts.empty());
}

// The original closed on the first tick and the program ended as after a
// batch done: a mistyped folder passed for success.
TEST_F(BatchDialogTest, AFolderWithoutScenesSaysSoAndStaysOpenForAnotherTry) {
    const std::string scenes = frontend_test::MakeThreeScenes(dir);
    fs::create_directory(dir.Path() / "empty");
    fs::create_directories(dir.Path() / "locked/inner");
    WriteFile(dir / "locked/inner/hidden.x3d", frontend_test::kBoxScene);
    fs::permissions(dir.Path() / "locked", fs::perms::none);
    const bool locksHold = !fs::exists(dir.Path() / "locked/inner");
    struct Case {
        std::string folder;
        std::string text;
    };
    // A folder that cannot be read adds the system's reason on a second line; one that is merely
    // empty has the first line alone.
    std::vector<Case> cases = {
        {dir / "missing", "No scene files found in " + (dir / "missing") + "\nNo such file or directory"},
        {dir / "empty", "No scene files found in " + (dir / "empty")},
    };
    if (locksHold) cases.push_back({dir / "locked", "No scene files found in " + (dir / "locked") + "\nPermission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        messages.texts.clear();
        Enter(c.folder, true);
        dlg->SendCommand(res::kProceedButton);
        EXPECT_EQ(messages.texts, std::vector<std::string>{c.text});
        EXPECT_FALSE(TimerRunning());
        EXPECT_TRUE(ProceedEnabled());
        // The failed try leaves the dialog as it was in the beginning, which is what lets the next
        // Proceed start a batch from the same window.
        EXPECT_EQ(CBrasswingDlgTestAccess::Started(*dlg), 0);
        EXPECT_FALSE(dlg->HasEnded());
    }
    fs::permissions(dir.Path() / "locked", fs::perms::owner_all);

    // The next try, in the same dialog, converts.
    messages.texts.clear();
    Enter(scenes, false);
    dlg->SendCommand(res::kProceedButton);
    ASSERT_TRUE(TimerRunning());
    EXPECT_FALSE(ProceedEnabled());
    // Without sub-folders two of the three scenes are listed, so two ticks convert and the third
    // closes the dialog. The bound of 3 keeps a dialog that does not end from hanging the test.
    for (int k = 0; k < 3 && !dlg->HasEnded(); ++k) CBrasswingDlgTestAccess::Tick(*dlg);
    EXPECT_EQ(dlg->Result(), res::kIdCancel);
    EXPECT_EQ(Compiled().size(), 2u);
    EXPECT_TRUE(messages.texts.empty());
}

// Enter in the folder box, Esc, the close box and Cancel end the dialog in
// Ready, Blocked and Running alike, and no file is converted after that.
TEST_F(BatchDialogTest, EnterEscCloseBoxAndCancelEndTheDialogInEveryState) {
    const std::string folder = frontend_test::MakeThreeScenes(dir);
    // Ready is a dialog before Proceed, Blocked is one where Proceed found no compiler, and
    // Running is one where Proceed started the timer but no tick has come yet.
    enum class State { Ready, Blocked, Running };
    struct Command {
        const char* name;
        std::function<void(CBrasswingDlg&)> act;
        int result;
    };
    const Command commands[] = {
        {"Enter", [](CBrasswingDlg& d) { frontend_test::PressKey(d, WXK_RETURN); }, res::kIdOk},
        {"keypad Enter", [](CBrasswingDlg& d) { frontend_test::PressKey(d, WXK_NUMPAD_ENTER); }, res::kIdOk},
        {"Esc", [](CBrasswingDlg& d) { frontend_test::PressKey(d, WXK_ESCAPE); }, res::kIdCancel},
        {"close box", [](CBrasswingDlg& d) { d.Close(); }, res::kIdCancel},
        {"window menu Close",
         [](CBrasswingDlg& d) {
             // Builds the event that the menu item would send, with the command mapped to its wx
             // id, so that no menu has to be opened.
             wxCommandEvent item(wxEVT_MENU, brasswing::ToWxId(res::kCommandClose));
             d.ProcessWindowEvent(item);
         },
         res::kIdCancel},
        {"Cancel", [](CBrasswingDlg& d) { d.SendCommand(res::kIdCancel); }, res::kIdCancel},
    };
    for (State state : {State::Ready, State::Blocked, State::Running}) {
        for (const Command& command : commands) {
            SCOPED_TRACE(std::string(command.name) + " in state " + std::to_string(static_cast<int>(state)));
            brasswing::SetCompilerPath(state == State::Blocked ? dir / "no-compiler" : compiler.Path());
            // A dialog ends only once, so each of the 18 pairs of state and command gets a new
            // one. The compiler path is stored first because Proceed decides by it between Blocked
            // and Running.
            dlg = std::make_unique<CBrasswingDlg>();
            dlg->Create();
            Enter(folder, false);
            if (state != State::Ready) dlg->SendCommand(res::kProceedButton);
            command.act(*dlg);
            EXPECT_EQ(dlg->Result(), command.result);
            // Only OK has to take over what was typed; for the commands that cancel, the dialog's
            // folder is left unchecked.
            if (command.result == res::kIdOk) {
                EXPECT_EQ(CBrasswingDlgTestAccess::Folder(*dlg), folder) << "OK takes the values";
            }
            // A tick that comes after the end must not start a job. Since the log is shared by all
            // pairs, it stays empty only if none of them has compiled anything so far.
            CBrasswingDlgTestAccess::Tick(*dlg);
            EXPECT_TRUE(Compiled().empty());
        }
    }
}

// A job's message box runs a message loop, which delivers ticks: the
// original handler had no guard and started the next file inside the box.
TEST_F(BatchDialogTest, TicksDuringAJobsMessageBoxAreHeldBack) {
    fs::create_directory(dir.Path() / "broken");
    for (const char* name : {"a.x3d", "b.x3d", "c.x3d"}) WriteFile(dir / (std::string("broken/") + name), frontend_test::kBrokenScene);
    // Takes the place of the message box and delivers ticks from inside Show, while the job that
    // reported the error has not yet returned. Both kinds of tick are tried.
    struct NestedTicks : platform::MessageSink {
        void Show(const std::string&) override {
            const wxString before = current->GetLabel();
            CBrasswingDlgTestAccess::TickNow(*dialog);
            CBrasswingDlgTestAccess::Tick(*dialog);
            // A job started from here would put the next file's name in the label, so a changed
            // label counts as a start, and so does a dialog that closed. Each box adds at most 1.
            startedInside += current->GetLabel() != before || dialog->HasEnded();
            ++boxes;
        }
        CBrasswingDlg* dialog = nullptr;
        wxStaticText* current = nullptr;
        int boxes = 0;
        int startedInside = 0;
    } nested;
    // Show uses both pointers without a check, so they must be set before Proceed can lead to a
    // message.
    nested.dialog = dlg.get();
    nested.current = &Control<wxStaticText>(res::kCurrentFileText);
    platform::ScopedMessageSink scoped(nested);

    Enter(dir / "broken", false);
    dlg->SendCommand(res::kProceedButton);
    // Three ticks for the three files and a fourth to close the dialog.
    for (int k = 0; k < 4; ++k) CBrasswingDlgTestAccess::Tick(*dlg);
    // A lower bound, because one failing job may show more than one box; fewer than three would
    // mean that some file was never reported.
    EXPECT_GE(nested.boxes, 3);
    EXPECT_EQ(nested.startedInside, 0);
    std::vector<std::string> expected;
    for (const std::string& file : Files()) expected.push_back(frontend_test::SourceNameOf(file));
    EXPECT_EQ(Compiled(), expected) << "one job at a time, every file once, in list order";
    EXPECT_EQ(dlg->Result(), res::kIdCancel);
}

// Cancel pressed while a job runs reaches the dialog after the job, before
// the next tick: the remaining files are not converted.
TEST_F(BatchDialogTest, CancelPressedDuringAJobEndsTheBatchAfterThatJob) {
    fs::create_directory(dir.Path() / "broken");
    for (const char* name : {"a.x3d", "b.x3d", "c.x3d"}) WriteFile(dir / (std::string("broken/") + name), frontend_test::kBrokenScene);
    struct CancelInBox : platform::MessageSink {
        void Show(const std::string&) override {
            // wxQueueEvent only puts the press in the queue and takes ownership of the event, so
            // the dialog handles it after the job has returned. Later boxes send nothing, so a
            // single press has to be enough.
            if (boxes++ == 0) wxQueueEvent(dialog, new wxCommandEvent(wxEVT_BUTTON, wxID_CANCEL));
        }
        CBrasswingDlg* dialog = nullptr;
        int boxes = 0;
    } cancelInBox;
    platform::ScopedMessageSink scoped(cancelInBox);

    // Uses a dialog of its own under DoModal, because here the order of the queued press and the
    // next timer tick matters, and that needs the real event loop instead of ticks delivered by
    // hand.
    CBrasswingDlg modal;
    cancelInBox.dialog = &modal;
    // DoModal does not return until the dialog ends, so the folder and Proceed are queued
    // beforehand and run once its loop is going. Capturing by reference is fine since modal
    // outlives that loop.
    modal.CallAfter([&] {
        dynamic_cast<wxTextCtrl*>(modal.GetDlgItem(res::kFolderEdit))->ChangeValue(wxString::FromUTF8(dir / "broken"));
        modal.SendCommand(res::kProceedButton);
    });
    EXPECT_EQ(modal.DoModal(), res::kIdCancel);
    EXPECT_EQ(Compiled().size(), 1u) << compiler.Log();
}

TEST_F(BatchDialogTest, ProgressPositionsStayInsideTheRange) {
    brasswing::CProgressCtrl progress;
    progress.Attach(&Control<wxGauge>(res::kProgressBar));
    // Positions are held between 0 and the upper bound. The pair 65536 and 1 guards against
    // cutting the position to 16 bits, which would show 0 instead of 1; with an upper bound of 0
    // every position shows as 0.
    const std::pair<std::uint16_t, std::vector<std::pair<int, int>>> cases[] = {
        {0, {{0, 0}, {1, 0}}},
        {1, {{0, 0}, {1, 1}, {2, 1}, {65536, 1}}},
        {65535, {{65534, 65534}, {65535, 65535}, {-1, 0}}},
    };
    for (const auto& [upper, positions] : cases) {
        progress.SetRange(upper);
        EXPECT_EQ(RangeUpper(), upper);
        for (const auto& [position, shown] : positions) {
            progress.SetPos(position);
            EXPECT_EQ(Position(), shown) << "range 0.." << upper << ", position " << position;
        }
    }
}

}  // namespace
