/*
 * Opens the compiler path dialog and the About box from a batch dialog and checks what each leaves
 * behind in the settings store and in a running batch. A command that opens such a box returns
 * only once the box has closed, so each test first queues a callback that the box's own event loop
 * then runs to inspect, type and leave. Results are read after the command returns, either
 * straight from the store or through the batch dialog's test access. The store, the recorded
 * messages and the scene folder belong to the fixture and last for a whole test, so loops over
 * cases reset them or compare with a count taken beforehand.
 */
#include "tests/frontend/gui_test.h"
#include "tests/frontend/scenes.h"

#include "converter/frontend/about_dlg.h"
#include "converter/frontend/config_dlg.h"
#include "converter/frontend/wx_resources.h"
#include "converter/pipeline/compiler_settings.h"
#include "converter/res/resource.h"

#include "platform/settings_hive.h"
#include "tests/support/fake_compiler.h"

#include <wx/textctrl.h>

#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;
namespace res = brasswing::res;
using brasswing::CAboutDlg;
using brasswing::CBrasswingDlg;
using brasswing::CBrasswingDlgTestAccess;
using brasswing::CConfigDlg;

// The compiler path as stored, or nothing when none is.
std::optional<std::string> StoredCompilerPath() {
    // Reads the value itself instead of calling GetCompilerPath, so that nothing stored stays
    // distinct from a stored empty string. The cases below expect both outcomes.
    const auto key = platform::HiveKey::Open(platform::HiveRoot::LocalMachine, brasswing::kCompilerKeyPath);
    if (!key) return std::nullopt;
    const auto bytes = key->QueryValue(brasswing::kCompilerValueName, 400);
    if (!bytes) return std::nullopt;
    return platform::TextFromValueBytes(*bytes);
}

// The dialog must already have been created: the cast result is dereferenced, so the control has
// to exist and be a text box.
wxTextCtrl& PathBox(CConfigDlg& config) { return *dynamic_cast<wxTextCtrl*>(config.GetDlgItem(res::kCompilerPathEdit)); }

enum class Leave { Enter, Esc, CloseBox };

// Gives a case a start with no value stored. If the key does not exist there is nothing to delete.
void ForgetCompilerPath() {
    if (const auto key = platform::HiveKey::Open(platform::HiveRoot::LocalMachine, brasswing::kCompilerKeyPath)) {
        key->DeleteValue(brasswing::kCompilerValueName);
    }
}

// Enter and Esc travel as key events through the dialog's own key handling, while the close box
// goes through Close(), so each way out exercises its own route.
void LeaveBy(brasswing::CDialog& dialog, Leave how) {
    switch (how) {
        case Leave::Enter: frontend_test::PressKey(dialog, WXK_RETURN); break;
        case Leave::Esc: frontend_test::PressKey(dialog, WXK_ESCAPE); break;
        case Leave::CloseBox: dialog.Close(); break;
    }
}

class ConfigAboutTest : public frontend_test::GuiTest {};

TEST_F(ConfigAboutTest, ConfigureStoresTheTextExactlyAsTypedOnOkOnly) {
    struct Case {
        const char* name;
        // No value here means the store stays empty before the dialog opens; in typed it means the
        // text box is left untouched.
        std::optional<std::string> storedBefore;
        std::optional<std::string> typed;
        Leave leave;
        std::optional<std::string> storedAfter;
    };
    const std::string defaultPath = brasswing::DefaultCompilerPath();
    const Case cases[] = {
        {"Enter right away stores the default shown", std::nullopt, std::nullopt, Leave::Enter, defaultPath},
        {"an empty box is stored", "/opt/flex/bin/mxmlc", "", Leave::Enter, ""},
        {"forward slashes are kept", std::nullopt, "c:/flex/bin/mxmlc.exe", Leave::Enter, "c:/flex/bin/mxmlc.exe"},
        {"blanks are kept", std::nullopt, "  /opt/flex/bin/mxmlc  ", Leave::Enter, "  /opt/flex/bin/mxmlc  "},
        {"Esc stores nothing", "/opt/flex/bin/mxmlc", "/typed", Leave::Esc, "/opt/flex/bin/mxmlc"},
        {"the close box stores nothing", std::nullopt, "/typed", Leave::CloseBox, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hive lives as long as the test, so without this a case would inherit the path the
        // case before it stored.
        ForgetCompilerPath();
        if (c.storedBefore) brasswing::SetCompilerPath(*c.storedBefore);
        CBrasswingDlg dlg;
        dlg.Create();
        std::string shown;
        // Must be queued before SendCommand, which does not return until the dialog is closed. The
        // dialog's event loop picks the callback up; queued afterwards, nothing would ever close
        // the dialog.
        wxTheApp->CallAfter([&] {
            CConfigDlg* config = frontend_test::FindShown<CConfigDlg>();
            ASSERT_NE(config, nullptr);
            // Taken before any typing, so it holds what the dialog opened with.
            shown = PathBox(*config).GetValue().utf8_string();
            if (c.typed) PathBox(*config).ChangeValue(wxString::FromUTF8(*c.typed));
            LeaveBy(*config, c.leave);
        });
        dlg.SendCommand(res::kConfigureButton);
        EXPECT_EQ(shown, c.storedBefore.value_or(defaultPath)) << "opens with the path the store yields";
        EXPECT_EQ(StoredCompilerPath(), c.storedAfter);
        // An empty optional does not equal "", so this holds for the empty box case only and not
        // for the close box case.
        if (c.storedAfter == "") {
            EXPECT_FALSE(brasswing::IsCompilerConfigured());
        }
    }
}

// The About item works in Ready, Blocked and Running, and changes nothing;
// a running batch goes on while the box is open.
TEST_F(ConfigAboutTest, AboutBoxOpensInEveryStateAndTheBatchGoesOnMeanwhile) {
    testing_support::FakeCompiler compiler(dir);
    const std::string folder = frontend_test::MakeThreeScenes(dir);
    for (const char* state : {"Ready", "Blocked", "Running"}) {
        SCOPED_TRACE(state);
        // The Blocked state comes from a compiler path that names no existing file, so Proceed is
        // refused for want of a compiler.
        brasswing::SetCompilerPath(std::string(state) == "Blocked" ? dir / "no-compiler" : compiler.Path());
        CBrasswingDlg dlg;
        dlg.Create();
        dynamic_cast<wxTextCtrl*>(dlg.GetDlgItem(res::kFolderEdit))->ChangeValue(wxString::FromUTF8(folder));
        if (std::string(state) != "Ready") dlg.SendCommand(res::kProceedButton);
        // Snapshots taken after Proceed; the checks below compare with them, because messages from
        // earlier rounds stay in the recorder.
        const int startedBefore = CBrasswingDlgTestAccess::Started(dlg);
        const bool timerBefore = CBrasswingDlgTestAccess::TimerRunning(dlg);
        const std::size_t messagesBefore = messages.texts.size();

        bool aboutShown = false;
        bool convertedMeanwhile = false;
        wxTheApp->CallAfter([&] {
            CAboutDlg* about = frontend_test::FindShown<CAboutDlg>();
            ASSERT_NE(about, nullptr);
            aboutShown = about->GetTitle() == "About Brasswing";
            // Spinning here runs the event loop with the box still open, so timer ticks can
            // convert a.x3d. Running comes last in the list, and neither earlier state converts
            // anything, so a.swf cannot be left over from them.
            if (timerBefore) convertedMeanwhile = frontend_test::SpinUntil([&] { return fs::exists(dir / "scenes/a.swf"); });
            LeaveBy(*about, Leave::Enter);
        });
        wxCommandEvent aboutItem(wxEVT_MENU, brasswing::ToWxId(res::kCommandAbout));
        // Handled synchronously: this returns after the callback has closed the box.
        dlg.ProcessWindowEvent(aboutItem);

        EXPECT_TRUE(aboutShown);
        // One check for all states: with the timer running a file must have been converted
        // meanwhile, and without it the flag stays false.
        EXPECT_EQ(convertedMeanwhile, timerBefore);
        EXPECT_EQ(CBrasswingDlgTestAccess::Started(dlg), startedBefore);
        EXPECT_EQ(CBrasswingDlgTestAccess::TimerRunning(dlg), timerBefore);
        EXPECT_EQ(messages.texts.size(), messagesBefore);
        EXPECT_FALSE(dlg.HasEnded());
    }
}

// The batch may end while the compiler path dialog is open; the batch
// dialog then closes once that dialog has returned.
TEST_F(ConfigAboutTest, ABatchThatEndsWhileConfigureIsOpenClosesTheDialogAfterIt) {
    testing_support::FakeCompiler compiler(dir);
    brasswing::SetCompilerPath(compiler.Path());
    const std::string folder = frontend_test::MakeThreeScenes(dir);
    CBrasswingDlg dlg;
    bool endedWhileOpen = false;
    // Queued before DoModal, so it runs inside the batch dialog's modal loop. The inner callback
    // is in turn queued before the configure command and runs inside the path dialog's loop, which
    // makes two nested loops.
    dlg.CallAfter([&] {
        dynamic_cast<wxTextCtrl*>(dlg.GetDlgItem(res::kFolderEdit))->ChangeValue(wxString::FromUTF8(folder));
        dlg.SendCommand(res::kProceedButton);
        wxTheApp->CallAfter([&] {
            CConfigDlg* config = frontend_test::FindShown<CConfigDlg>();
            ASSERT_NE(config, nullptr);
            PathBox(*config).ChangeValue("/typed/while/running");
            // HasEnded turns true while the path dialog is still up; DoModal below can return only
            // after this callback has closed that dialog.
            endedWhileOpen = frontend_test::SpinUntil([&] { return dlg.HasEnded(); });
            LeaveBy(*config, Leave::Esc);
        });
        dlg.SendCommand(res::kConfigureButton);
    });
    EXPECT_EQ(dlg.DoModal(), res::kIdCancel);
    EXPECT_TRUE(endedWhileOpen);
    for (const std::string& file : CBrasswingDlgTestAccess::Batch(dlg).Files()) {
        // Swaps the three-letter extension: "a.x3d" loses "x3d", leaving "a.", and becomes
        // "a.swf".
        EXPECT_TRUE(fs::exists(file.substr(0, file.size() - 3) + "swf")) << file;
    }
    // The text typed before Esc must not have reached the store.
    EXPECT_EQ(brasswing::GetCompilerPath(), compiler.Path());
}

}  // namespace
