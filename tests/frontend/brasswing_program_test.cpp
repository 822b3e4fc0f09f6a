// The real program in batch mode, driven as a user drives it: xdotool types,
// clicks and presses keys; screenshots of every dialog are kept under the
// build folder's artifacts.

#include "tests/frontend/scenes.h"

#include "converter/pipeline/compiler_settings.h"
#include "converter/res/dialog_templates.h"
#include "converter/res/resource.h"

#include "platform/settings_hive.h"
#include "tests/support/fake_compiler.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program. Through it the started program inherits the test's
// environment, DISPLAY included.
extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace res = brasswing::res;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Makes one shell word of any text. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Returns what the command printed, without the newlines at its end. The exit status is dropped,
// and a command that could not be started gives the same empty text as one that printed nothing.
std::string Shell(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        ::pclose(pipe);
    }
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

// Tests the condition before it looks at the clock, so it is tried at least once even with a bound
// of 0. The condition may be called many times, and some callers use it to store a result as they
// wait.
bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The program, started without arguments; killed if a test leaves it running.
class Program {
public:
    explicit Program(const std::string& logPath) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Must follow the line above: descriptor 1 is the log by then, so errors go to the same
        // file as the output.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        char* argv[] = {const_cast<char*>(BRASSWING_EXE), nullptr};
        // With no process to wait for, Ended stays false, so Wait uses up its bound and returns no
        // status.
        if (::posix_spawn(&m_pid, BRASSWING_EXE, &actions, nullptr, argv, environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() {
        // Once a status is stored the process has been collected and its number may belong to
        // another one, so it must not be killed. Otherwise it is killed and then waited for, so
        // that no zombie is left.
        if (m_pid > 0 && !m_status) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // A copy would hold the same process number and could kill or collect it a second time.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The exit status once the program has ended by itself within the bound.
    std::optional<int> Wait(std::chrono::seconds bound) {
        // The result can be ignored, because m_status stays empty exactly when the bound ran out.
        WaitFor([&] { return Ended(); }, bound);
        return m_status;
    }
    bool Ended() {
        int raw = 0;
        // WNOHANG asks without blocking. A process can be collected only once, so the status is
        // kept and not asked for again. An end by a signal is stored as -1, which no normal exit
        // gives.
        if (!m_status && m_pid > 0 && ::waitpid(m_pid, &raw, WNOHANG) == m_pid) m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return m_status.has_value();
    }

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

// A shown dialog of the program, addressed through its template.
struct Window {
    // The X window number as xdotool prints it; empty when no window was found, which tests check
    // before they use the rest.
    std::string id;
    int x = 0, y = 0, width = 0, height = 0;
    const res::DialogTemplate* layout = nullptr;

    // The screen point at the centre of a control, from its dialog units.
    std::pair<int, int> Centre(int controlId) const {
        for (const res::ControlTemplate& control : layout->controls) {
            if (control.id == controlId) {
                // Scales from dialog units to the window's real pixels. Both sides of the fraction
                // are doubled so that half a unit is not lost: x 10 and width 40 in a layout 200
                // wide, shown 400 pixels wide at 100, give 100 + 60 * 400 / 400 = 160.
                return {x + (2 * control.x + control.cx) * width / (2 * layout->cx),
                        y + (2 * control.y + control.cy) * height / (2 * layout->cy)};
            }
        }
        // Marks the test as failed but still returns a point, since an ASSERT cannot be used in a
        // function that returns a value.
        ADD_FAILURE() << "no control " << controlId;
        return {x, y};
    }
    std::pair<int, int> At(int duX, int duY) const { return {x + duX * width / layout->cx, y + duY * height / layout->cy}; }
};

class BrasswingProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (the suite runs under Xvfb)";
        fs::create_directories(FRONTEND_ARTIFACT_DIR);
    }

    // Waits for a visible window with the caption of the template, measures it and gives it the
    // focus. On failure it returns a Window with an empty id, so the caller has to check that
    // before going on.
    Window Find(int templateId) {
        const res::DialogTemplate* layout = res::FindDialogTemplate(templateId);
        // xdotool takes the name as a regular expression. With both ends anchored, a window whose
        // title merely contains the caption is not taken for it.
        const std::string command = "xdotool search --onlyvisible --name " + Quote(std::string("^") + layout->caption + "$");
        Window window;
        window.layout = layout;
        WaitFor([&] { return !(window.id = Shell(command + " 2>/dev/null | head -1")).empty(); }, std::chrono::seconds(20));
        if (window.id.empty()) {
            ADD_FAILURE() << "no window \"" << layout->caption << "\"; program log: " << ReadFile(log);
            return window;
        }
        // The answer comes as lines of NAME=value, such as WIDTH=400; names other than the four
        // below are passed over.
        std::istringstream geometry(Shell("xdotool getwindowgeometry --shell " + window.id));
        for (std::string line; std::getline(geometry, line);) {
            const std::size_t eq = line.find('=');
            const std::string name = line.substr(0, eq);
            const int value = std::atoi(line.c_str() + eq + 1);
            if (name == "X") window.x = value;
            if (name == "Y") window.y = value;
            if (name == "WIDTH") window.width = value;
            if (name == "HEIGHT") window.height = value;
        }
        // Keys and Type name no window and go to the one with the focus, so each dialog must be
        // found before it is typed into, and found again after another one has been open above it.
        Xdo("windowfocus --sync " + window.id);
        Pause();
        return window;
    }

    // Lets the program handle what it was sent before the next step.
    static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

    // ASSERT leaves only this function, so a failing xdotool marks the test as failed while the
    // caller carries on with its next step.
    static void Xdo(const std::string& arguments) { ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments; }
    static void Click(std::pair<int, int> where, int button = 1) {
        // No --sync: xdotool waits for a motion that never comes when the pointer is there already.
        Xdo("mousemove " + std::to_string(where.first) + " " + std::to_string(where.second) + " click " +
            std::to_string(button));
        Pause();
    }
    static void Keys(const std::string& keys) {
        Xdo("key --delay 30 " + keys);
        Pause();
    }
    static void Type(const std::string& text) {
        Xdo("type --delay 10 " + Quote(text));
        Pause();
    }

    static void Screenshot(const Window& window, const std::string& name) {
        const std::string file = std::string(FRONTEND_ARTIFACT_DIR) + "/" + name + ".png";
        EXPECT_EQ(std::system(("import -window " + window.id + " " + Quote(file)).c_str()), 0) << name;
    }
    // The screen around a window, for popups that open beside it.
    static void ScreenshotAround(const Window& window, const std::string& name) {
        const std::string file = std::string(FRONTEND_ARTIFACT_DIR) + "/" + name + ".png";
        // Adds 100 pixels on each side and stops at the top and left edges of the screen: a window
        // of 400 by 200 at 50,300 gives 600x400+0+200.
        const std::string crop = std::to_string(window.width + 200) + "x" + std::to_string(window.height + 200) + "+" +
                                 std::to_string(std::max(0, window.x - 100)) + "+" + std::to_string(std::max(0, window.y - 100));
        EXPECT_EQ(std::system(("import -window root -crop " + crop + " " + Quote(file)).c_str()), 0) << name;
    }

    // Reads the setting from the test's process after the program has written it from its own. It
    // is empty when the key or the value is missing, so comparing it with a path then fails.
    std::optional<std::string> StoredCompilerPath() {
        const auto key = platform::HiveKey::Open(platform::HiveRoot::LocalMachine, brasswing::kCompilerKeyPath);
        const auto bytes = key ? key->QueryValue(brasswing::kCompilerValueName, 400) : std::nullopt;
        return bytes ? std::optional(platform::TextFromValueBytes(*bytes)) : std::nullopt;
    }

    // Types the folder, ticks the box and presses Proceed.
    void StartBatch(const Window& batch, const std::string& folder) {
        // No click comes first, so this relies on the folder box having the focus when the dialog
        // opens. The click below toggles the check box, which must therefore start unticked.
        Type(folder);
        Click(batch.Centre(res::kRecurseCheck));
        Screenshot(batch, "batch-dialog-filled");
        Click(batch.Centre(res::kProceedButton));
    }

    // Starts the program and finds its batch dialog.
    Window Launch() {
        program = std::make_unique<Program>(log);
        return Find(res::kDialogBatch);
    }

    testing_support::HiveSandbox hive;
    // log, folder and compiler are built from dir, so it has to stand before them. program stands
    // last and is destroyed first, so a program still running is killed before its files go.
    testing_support::TempDir dir;
    std::string log = dir / "program.log";
    std::string folder = frontend_test::MakeThreeScenes(dir);
    testing_support::FakeCompiler compiler{dir};
    std::unique_ptr<Program> program;
};

TEST_F(BrasswingProgram, ConvertsTheScenesOfAFolderAndItsSubFoldersAndEndsByItself) {
    // Stored before Launch, so that the program finds the fake compiler when it is asked to
    // convert.
    brasswing::SetCompilerPath(compiler.Path());
    const Window batch = Launch();
    ASSERT_FALSE(batch.id.empty());
    Screenshot(batch, "batch-dialog");

    const std::string properties = Shell("xprop -id " + batch.id + " WM_TRANSIENT_FOR _NET_WM_STATE _NET_WM_ICON");
    // This is how xprop words a property that is not set, with two blanks after the colon.
    EXPECT_NE(properties.find("WM_TRANSIENT_FOR:  not found"), std::string::npos) << "a window of its own";
    EXPECT_EQ(properties.find("SKIP_TASKBAR"), std::string::npos) << "shown in the taskbar";
    EXPECT_NE(properties.find("Icon (16 x 16)"), std::string::npos);
    EXPECT_NE(properties.find("Icon (32 x 32)"), std::string::npos);

    StartBatch(batch, folder);
    // The comparison fails for a wrong exit code, for an end by a signal (-1) and for a program
    // still running after 60 seconds (no value).
    EXPECT_EQ(program->Wait(std::chrono::seconds(60)), 0) << ReadFile(log);
    for (const char* stem : {"a", "sub/b", "packed"}) {
        EXPECT_TRUE(fs::exists(folder + "/" + stem + ".as")) << stem;
        EXPECT_TRUE(fs::exists(folder + "/" + stem + ".swf")) << stem;
    }
    EXPECT_EQ(frontend_test::CompiledSources(compiler.Log()).size(), 3u);
}

TEST_F(BrasswingProgram, EnterInTheFolderBoxEndsTheProgramWithoutConverting) {
    brasswing::SetCompilerPath(compiler.Path());
    const Window batch = Launch();
    ASSERT_FALSE(batch.id.empty());
    Type(folder);
    Keys("Return");
    EXPECT_EQ(program->Wait(std::chrono::seconds(20)), 0) << ReadFile(log);
    EXPECT_FALSE(fs::exists(folder + "/a.as"));
    EXPECT_EQ(compiler.Log(), "");
}

// Tab order is template order: folder, check box, Cancel, Proceed. Enter on
// a focused push button presses that button.
TEST_F(BrasswingProgram, EnterOnProceedReachedByTabStartsTheBatch) {
    brasswing::SetCompilerPath(compiler.Path());
    const Window batch = Launch();
    ASSERT_FALSE(batch.id.empty());
    Type(folder);
    Keys("Tab Tab Tab Return");
    EXPECT_EQ(program->Wait(std::chrono::seconds(60)), 0) << ReadFile(log);
    EXPECT_TRUE(fs::exists(folder + "/a.swf"));
    EXPECT_TRUE(fs::exists(folder + "/packed.swf"));
    EXPECT_FALSE(fs::exists(folder + "/sub/b.as")) << "the box was not ticked";
}

TEST_F(BrasswingProgram, CancelDuringAJobEndsTheProgramAfterThatJob) {
    const std::string slowCompiler = dir / "slow-mxmlc";
    // Sleeps so that there is time to press Cancel while a job runs. The source is its second
    // argument; ${2%.as} drops the ending, so a.as gives a.swf.
    WriteFile(slowCompiler, "#!/bin/sh\nsleep 2\nprintf FWS > \"${2%.as}.swf\"\n");
    fs::permissions(slowCompiler, fs::perms::owner_all);
    brasswing::SetCompilerPath(slowCompiler);
    const Window batch = Launch();
    ASSERT_FALSE(batch.id.empty());
    StartBatch(batch, folder);

    // Counts the sources written so far. The program writes a scene's .as before it runs the
    // compiler on it, so the count tells how many jobs have begun.
    const auto sources = [&] {
        int count = 0;
        for (const char* stem : {"a", "sub/b", "packed"}) count += fs::exists(folder + "/" + stem + ".as");
        return count;
    };
    // The first source is there while its compiler still sleeps for two seconds, so the screenshot
    // and the click on Cancel fall inside the first job.
    ASSERT_TRUE(WaitFor([&] { return sources() == 1; }, std::chrono::seconds(20)));
    Screenshot(batch, "batch-dialog-running");
    Click(batch.Centre(res::kIdCancel));
    EXPECT_EQ(program->Wait(std::chrono::seconds(20)), 0) << ReadFile(log);
    EXPECT_EQ(sources(), 1) << "the remaining files are not converted";
    int swfs = 0;
    for (const char* stem : {"a", "sub/b", "packed"}) swfs += fs::exists(folder + "/" + stem + ".swf");
    EXPECT_EQ(swfs, 1) << "the job under way was finished";
}

TEST_F(BrasswingProgram, ConfigureAndAboutWorkFromMouseAndKeyboard) {
    const Window batch = Launch();
    ASSERT_FALSE(batch.id.empty());

    // The focus starts on OK: Enter stores the path shown, the default.
    Click(batch.Centre(res::kConfigureButton));
    Window config = Find(res::kDialogConfig);
    ASSERT_FALSE(config.id.empty());
    Screenshot(config, "config-dialog");
    // xprop prints this wording only when the property is set, so it is the opposite of the check
    // made on the batch dialog.
    EXPECT_NE(Shell("xprop -id " + config.id + " WM_TRANSIENT_FOR").find("window id"), std::string::npos)
        << "owned by the batch dialog";
    // The program's default lies beside it, as in an installed copy.
    Keys("Return");
    // This test stores no compiler path beforehand, so the value can only have come from the Enter
    // above.
    EXPECT_EQ(StoredCompilerPath(), BRASSWING_EXE_DEFAULT_COMPILER);

    // The same text is typed in both rounds. Escape has to come first: while the default is still
    // stored, a change would show, whereas after Return the typed path would be there in either
    // case.
    const std::pair<const char*, std::string> edits[] = {{"Escape", BRASSWING_EXE_DEFAULT_COMPILER},
                                                         {"Return", "c:/flex/bin/mxmlc.exe"}};
    for (const auto& [key, stored] : edits) {
        Click(batch.Centre(res::kConfigureButton));
        config = Find(res::kDialogConfig);
        ASSERT_FALSE(config.id.empty());
        // Puts the focus in the edit box, so that ctrl+a selects the old path and typing replaces
        // it.
        Click(config.Centre(res::kCompilerPathEdit));
        Keys("ctrl+a");
        Type("c:/flex/bin/mxmlc.exe");
        Keys(key);
        // Waits until the dialog has gone, so that the next round cannot find the old window, and
        // reads the stored path only after that.
        EXPECT_TRUE(WaitFor([&] { return Shell("xdotool search --onlyvisible --name '^Brasswing Configuration$'").empty(); },
                            std::chrono::seconds(5)))
            << key << " closes the dialog";
        EXPECT_EQ(StoredCompilerPath(), stored) << key;
    }

    // The window menu: a right click on the dialog, or the Menu key.
    Click(batch.At(300, 75), 3);
    ScreenshotAround(batch, "window-menu");
    // Picks About by the letter underlined in its label, "&About Brasswing...".
    Keys("a");
    const Window about = Find(res::kDialogAbout);
    ASSERT_FALSE(about.id.empty());
    Screenshot(about, "about-box");
    Keys("Return");
    // Called only to give the focus back to the batch dialog, which the Menu key needs; the window
    // it returns is not used.
    Find(res::kDialogBatch);
    Keys("Menu");
    Keys("a");
    ASSERT_FALSE(Find(res::kDialogAbout).id.empty()) << "the Menu key opens the window menu too";
    Keys("Escape");

    Find(res::kDialogBatch);
    Keys("Escape");
    EXPECT_EQ(program->Wait(std::chrono::seconds(20)), 0) << ReadFile(log);
}

TEST_F(BrasswingProgram, ABatchWithTheRealCompilerFrontEnd) {
    // A machine without the compiler skips the test instead of failing it. No path is stored here
    // either, so the program works with its default one.
    if (::access(X3DTOOLS_COMPILER, X_OK) != 0) GTEST_SKIP() << "no compiler front end at " << X3DTOOLS_COMPILER;
    const Window batch = Launch();
    ASSERT_FALSE(batch.id.empty());
    StartBatch(batch, folder);
    EXPECT_EQ(program->Wait(std::chrono::seconds(400)), 0) << ReadFile(log);
    for (const char* stem : {"a", "sub/b", "packed"}) {
        const std::string swf = ReadFile(folder + "/" + stem + ".swf");
        // The three signatures of an SWF file: uncompressed, packed with zlib and packed with
        // LZMA. Which one appears is up to the compiler, so each is accepted.
        EXPECT_TRUE(swf.starts_with("FWS") || swf.starts_with("CWS") || swf.starts_with("ZWS")) << stem;
    }
}

}  // namespace
