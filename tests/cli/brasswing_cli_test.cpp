// The real program, run as a script or a user would run it.

#include "tests/support/fake_compiler.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

struct Outcome {
    // The exit code, or -1 when the shell did not exit normally.
    int status;
    std::string err;
    std::string out;
};

// Single quotes for the shell: a quote inside closes the string, adds an escaped one and opens it
// again, so it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Each test gets a fresh set of these members; Run starts the program through the shell and
// returns what it left, StoreCompiler sets the compiler path it will find.
class BrasswingCli : public ::testing::Test {
protected:
    // Runs the program in the sandbox hive; `environment` is put before the command.
    Outcome Run(const std::string& arguments, const std::string& environment = "env -u DISPLAY -u WAYLAND_DISPLAY") {
        const std::string errFile = dir / "stderr.txt";
        const std::string outFile = dir / "stdout.txt";
        // `arguments` goes in unquoted so that it can hold several words; callers quote the paths.
        // Standard input is empty, so the program cannot wait for a terminal there.
        const std::string command = "PELORIN_HIVE=" + Quote(hive.Path().string()) + " " + environment + " " +
                                    BRASSWING_EXE + " " + arguments + " 2>" + Quote(errFile) + " >" +
                                    Quote(outFile) + " </dev/null";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(errFile), ReadFile(outFile)};
    }

    void StoreCompiler(const std::string& path) {
        // Single quotes keep the shell from eating the backslashes of the key.
        const std::string command = "PELORIN_HIVE=" + Quote(hive.Path().string()) + " " + HIVECTL_EXE +
                                    " set 'HKLM\\Software\\Pelorin\\drellstudio\\swf' compPath " + Quote(path);
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    testing_support::HiveSandbox hive;
    testing_support::TempDir dir;
    // Built from `dir`, so it must stay declared after it: members are initialised in declaration
    // order.
    testing_support::FakeCompiler compiler{dir};
};

// Three runs in one folder, one for each exit status: 2 without a usable compiler, 0 after a
// conversion, 1 when the scene cannot be opened.
TEST_F(BrasswingCli, HeadlessRunsReportOnStandardErrorWithExitStatus) {
    WriteFile(dir / "box.x3d", "<X3D><Scene><Box size='1 2 3'/></Scene></X3D>");
    StoreCompiler(dir / "missing");
    Outcome notConfigured = Run(Quote(dir / "box.x3d"));
    EXPECT_EQ(notConfigured.status, 2);
    EXPECT_EQ(notConfigured.err,
              "brasswing: Error: You must Configure the Brasswing so it can find the Swf compiler ( mxmlc.exe )\n");

    StoreCompiler(compiler.Path());
    Outcome converted = Run(Quote(dir / "box.x3d") + " ignored-second-argument");
    EXPECT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.err, "");
    // The box's size '1 2 3' must reach the generated script beside the scene as an array.
    EXPECT_NE(ReadFile(dir / "box.as").find("size:[1,2,3]"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "box.swf"));
    EXPECT_FALSE(std::filesystem::exists(dir / "ignored-second-argument.as"));

    const std::string missing = dir / "missing.x3d";
    Outcome failed = Run(Quote(missing));
    EXPECT_EQ(failed.status, 1);
    // Both ends of the text are pinned, here and below; what stands between them is left free.
    EXPECT_TRUE(failed.err.starts_with("brasswing: Error: Could not open File " + missing + "\nbrasswing: Failed to load " +
                                       missing + "\n"))
        << failed.err;
    EXPECT_TRUE(failed.err.ends_with("brasswing: Error in compiling: " + (dir / "missing.as") + "\n")) << failed.err;
}

// box.x3d is not written in this test, yet the status is 2 and not the 1 of a missing scene: the
// missing compiler decides.
TEST_F(BrasswingCli, UnreachableDisplayFallsBackToStandardError) {
    StoreCompiler(dir / "missing");
    // Wayland is unset too, or a GUI toolkit could open that display instead of the dead X one.
    Outcome outcome = Run(Quote(dir / "box.x3d"), "env -u WAYLAND_DISPLAY DISPLAY=:9999");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("brasswing: Error: You must Configure"), std::string::npos) << outcome.err;
}

TEST_F(BrasswingCli, WithoutArgumentAndWithoutDisplayExplainsAndExits2) {
    Outcome outcome = Run("");
    // Status 2 is also that of a missing compiler; the word looked for below tells the two apart.
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("display"), std::string::npos) << outcome.err;
}

// Answered before any window or conversion, with or without a display; a
// display that is up would otherwise get a batch dialog or a message box,
// which the time bound turns into a failure.
TEST_F(BrasswingCli, HelpAndVersionPrintOnStandardOutputWithoutWindows) {
    // No display, an unreachable one, and whatever display the suite runs under. `timeout` exits
    // with 124 when the bound is hit, which fails the status checks.
    const std::vector<std::string> environments{"env -u DISPLAY -u WAYLAND_DISPLAY",
                                                "env -u WAYLAND_DISPLAY DISPLAY=:9999", "timeout 60 env"};
    for (const std::string& environment : environments) {
        SCOPED_TRACE(environment);
        const Outcome help = Run("--help ignored.x3d", environment);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_TRUE(help.out.starts_with("Usage: brasswing [SCENE]\n")) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;

        const Outcome version = Run("--version", environment);
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.err, "");
        EXPECT_EQ(version.out, "brasswing 1.0\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "ignored.as"));

    // Anywhere but first, they are no options: the first argument is the scene.
    StoreCompiler(compiler.Path());
    WriteFile(dir / "box.x3d", "<X3D><Scene><Box/></Scene></X3D>");
    const Outcome converted = Run(Quote(dir / "box.x3d") + " --help");
    EXPECT_EQ(converted.status, 0) << converted.err;
    // Help text here would mean that the second argument was read as an option.
    EXPECT_EQ(converted.out, "");
    EXPECT_TRUE(std::filesystem::exists(dir / "box.swf"));
}

// With a display the same failure is a modal box that waits for the user.
TEST_F(BrasswingCli, WithDisplayMessagesAreModalBoxes) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (the suite runs under Xvfb)";
    StoreCompiler(dir / "missing");
    const std::string idFile = dir / "window.txt";
    // Runs beside the program because Run returns only once the program has ended. The search
    // tries 100 times, 0.1 seconds apart, so for 10 seconds or more; the anchored pattern takes
    // only a window titled exactly Brasswing.
    std::thread user([&] {
        // Find the box, note its title, press Enter on it.
        const std::string command = "for i in $(seq 100); do w=$(xdotool search --onlyvisible --name '^Brasswing$' 2>/dev/null | head -1); "
                                    "[ -n \"$w\" ] && break; sleep 0.1; done; [ -n \"$w\" ] && xdotool getwindowname $w > " +
                                    Quote(idFile) + " && sleep 0.3 && xdotool windowfocus --sync $w && xdotool key Return";
        std::system(command.c_str());
    });
    // The time bound keeps a box nobody closes from hanging the suite.
    Outcome outcome = Run(Quote(dir / "box.x3d"), "timeout 60 env");
    // Joined before the file is read, so that the title is written, and before the locals the
    // thread refers to go away.
    user.join();
    EXPECT_EQ(ReadFile(idFile), "Brasswing\n") << "a window titled Brasswing was shown";
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err.find("Error: You must Configure"), std::string::npos) << "the text went to the box, not stderr";
}

}  // namespace
