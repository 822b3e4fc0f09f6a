// brasswing --batch, the real program as a script runs it: no display, a
// stand-in compiler, standard output and error read back.

#include "tests/frontend/scenes.h"

#include "converter/frontend/single_file_mode.h"
#include "converter/pipeline/compiler_settings.h"

#include "tests/support/fake_compiler.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The status stays -1 when the program could not be started or was ended by a signal.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The line ends are dropped, and a final newline adds no empty line: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

class HeadlessBatch : public ::testing::Test {
protected:
    void SetUp() override { brasswing::SetCompilerPath(compiler.Path()); }

    // The program with these arguments, its output in files, without a display.
    Outcome Run(std::vector<std::string> arguments, const std::string& program = BRASSWING_EXE) {
        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv;
        // The pointers refer into the strings of arguments, so that vector must not change from
        // here until the spawn.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view text(*entry);
            // Matching up to the equals sign removes just these two variables and keeps others
            // whose names merely begin the same way.
            if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY=")) environment.emplace_back(text);
        }
        std::vector<char*> envp;
        // A separate loop, because growing environment could move its strings and leave earlier
        // pointers dangling.
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);

        const std::string outFile = dir / "stdout.txt";
        const std::string errFile = dir / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // Output goes to files and not pipes, so the child cannot stall on a full pipe while the
        // parent waits. Truncating matters because a test may call Run several times with the same
        // two files.
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Outcome outcome;
        // The p variant searches PATH, which the terminal test needs to find "script"; a name
        // containing a slash is used as it stands.
        if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
            int raw = 0;
            ::waitpid(pid, &raw, 0);
            outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        outcome.out = ReadFile(outFile);
        outcome.err = ReadFile(errFile);
        return outcome;
    }

    // Order matters: compiler is built from dir, so dir has to be declared before it.
    testing_support::HiveSandbox hive;
    testing_support::TempDir dir;
    testing_support::FakeCompiler compiler{dir};
};

// Good scenes, one that does not load and one the compiler rejects, among
// folders the scan leaves out.
TEST_F(HeadlessBatch, ReportsEveryFileAndEachFailureInOnePiecePrefixedByItsFile) {
    const std::string scenes = frontend_test::MakeThreeScenes(dir);
    WriteFile(scenes + "/broken.x3d", frontend_test::kBrokenScene);
    WriteFile(scenes + "/sub/rejected.x3d", "<X3D><Scene><WorldInfo title='COMPILE_ERROR'/></Scene></X3D>");
    fs::create_directories(scenes + "/.svn");
    WriteFile(scenes + "/.svn/hidden.x3d", frontend_test::kBoxScene);
    // If the scan followed this link, the scenes in sub would be reported a second time under
    // linked.
    fs::create_directory_symlink(scenes + "/sub", scenes + "/linked");

    const Outcome outcome = Run({"--batch", scenes, "--recurse", "--jobs", "4"});
    EXPECT_EQ(outcome.status, 1) << outcome.err;

    const std::set<std::string> expected = {scenes + "/a.x3d", scenes + "/packed.x3d", scenes + "/broken.x3d",
                                            scenes + "/sub/b.x3d", scenes + "/sub/rejected.x3d"};
    const std::vector<std::string> out = Lines(outcome.out);
    // Five progress lines, one for each file, and the summary.
    ASSERT_EQ(out.size(), 6u) << outcome.out;
    std::set<std::string> reported;
    // With four jobs the order of the files is not fixed, but the counters must still run from 1
    // to 5. Hence the counter is checked by position and the paths are collected in a set.
    for (std::size_t k = 0; k < 5; ++k) {
        const std::string counter = "[" + std::to_string(k + 1) + "/5] ";
        ASSERT_TRUE(out[k].starts_with(counter)) << out[k];
        reported.insert(out[k].substr(counter.size()));
    }
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(out[5], "3 converted, 2 failed");

    // Each failing file's lines stand together, each after its path.
    const std::string broken = scenes + "/broken.x3d";
    const std::string rejected = scenes + "/sub/rejected.x3d";
    std::vector<std::string> order;
    for (const std::string& line : Lines(outcome.err)) {
        const std::string file = line.starts_with(broken + ":") ? broken : line.starts_with(rejected + ":") ? rejected : "";
        ASSERT_FALSE(file.empty()) << "a line of no failing file: " << line;
        // Records a file only when it differs from the one before. Two solid blocks give two
        // entries; broken, rejected, broken would give three.
        if (order.empty() || order.back() != file) order.push_back(file);
    }
    EXPECT_EQ(order.size(), 2u) << "interleaved:\n" << outcome.err;
    // The broken scene reports a load failure and a compile failure, yet the summary counts it as
    // one failed file.
    EXPECT_NE(outcome.err.find(broken + ": Failed to load " + broken + "\n"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find(broken + ": Error in compiling: " + scenes + "/broken.as\n"), std::string::npos);
    EXPECT_NE(outcome.err.find(rejected + ": Error in compiling: " + scenes + "/sub/rejected.as\n"), std::string::npos);
    for (const char* converted : {"/a.swf", "/packed.swf", "/sub/b.swf"}) EXPECT_TRUE(fs::exists(scenes + converted)) << converted;
    // Not even the intermediate .as file may appear for a scene in a skipped folder.
    EXPECT_FALSE(fs::exists(scenes + "/.svn/hidden.as"));
}

TEST_F(HeadlessBatch, ExitStatusSaysWhetherEverythingConverted) {
    const std::string scenes = frontend_test::MakeThreeScenes(dir);
    fs::create_directory(dir.Path() / "empty");

    // The path is stored but names no file, which the program must treat as not configured.
    brasswing::SetCompilerPath(dir / "no-compiler-here");
    const Outcome notConfigured = Run({"--batch", scenes});
    EXPECT_EQ(notConfigured.status, 2);
    EXPECT_EQ(notConfigured.err, std::string("brasswing: ") + brasswing::kCompilerNotConfiguredText + "\n");
    EXPECT_FALSE(fs::exists(scenes + "/a.as")) << "nothing converted";
    brasswing::SetCompilerPath(compiler.Path());

    // Without --recurse the scene in sub is left out, so two of the three are converted.
    Outcome all = Run({"--batch", scenes});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.err, "");
    EXPECT_TRUE(all.out.ends_with("\n2 converted, 0 failed\n")) << all.out;

    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const std::string usage = "Usage: brasswing --batch FOLDER [--recurse] [--jobs N]; see brasswing --help\n";
    // None of these starts a batch: each must give status 2, an exact message and no standard
    // output. Bad arguments add the usage line; a missing folder adds the system's reason, which
    // an empty folder has none of.
    const Case notStarted[] = {
        {{"--batch"}, "brasswing: --batch needs a folder\n" + usage},
        {{"--batch", scenes, "--jobs", "0"}, "brasswing: --jobs takes a number from 1 to 1024, not '0'\n" + usage},
        {{"--batch", scenes, "--fast"}, "brasswing: unknown option '--fast'\n" + usage},
        {{"--batch", dir / "missing"}, "brasswing: No scene files found in " + (dir / "missing") + "\nNo such file or directory\n"},
        {{"--batch", dir / "empty", "--recurse"}, "brasswing: No scene files found in " + (dir / "empty") + "\n"},
    };
    for (const Case& c : notStarted) {
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.err;
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(outcome.out, "");
    }
}

// The stand-in compiler waits until four compiles have started: with fewer
// at a time, none would ever see four and all would fail at the bound.
TEST_F(HeadlessBatch, JobsRunAtTheSameTime) {
    fs::create_directories(dir.Path() / "four");
    for (const char* name : {"a.x3d", "b.x3d", "c.x3d", "d.x3d"}) WriteFile(dir / (std::string("four/") + name), frontend_test::kBoxScene);
    const std::string meeting = dir / "meeting";
    fs::create_directory(meeting);
    const std::string waiting = dir / "bin-fake/waiting-mxmlc";
    WriteFile(waiting, "#!/bin/sh\ntouch '" + meeting + "'/$$\nfor i in $(seq 600); do\n  [ $(ls '" + meeting +
                           "' | wc -l) -ge 4 ] && exec '" + compiler.Path() + "' \"$@\"\n  sleep 0.1\ndone\nexit 1\n");
    ::chmod(waiting.c_str(), 0755);
    brasswing::SetCompilerPath(waiting);

    const Outcome outcome = Run({"--batch", dir / "four", "--jobs", "4"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(outcome.out.ends_with("4 converted, 0 failed\n")) << outcome.out;
}

// On a terminal (here the pseudo-terminal of script(1)) the line redraws in
// place and the summary takes its place.
TEST_F(HeadlessBatch, OnATerminalOneProgressLineRedraws) {
    const std::string scenes = frontend_test::MakeThreeScenes(dir);
    // script hands this string to a shell, so the single quotes keep each path one word.
    const std::string command = std::string("'") + BRASSWING_EXE + "' --batch '" + scenes + "' --jobs 1";
    // The e flag makes script return the program's own exit status, which the next check relies
    // on. Its recording goes to /dev/null, and the terminal output is read from its standard
    // output.
    const Outcome outcome = Run({"-qfec", command, "/dev/null"}, "script");
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    // Carriage return, then the terminal sequence that clears from the cursor to the end of the
    // line.
    const std::string erase = "\r\033[K";
    const std::size_t first = outcome.out.find(erase + "[1/2] " + scenes + "/");
    const std::size_t second = outcome.out.find(erase + "[2/2] " + scenes + "/");
    EXPECT_NE(first, std::string::npos) << outcome.out;
    EXPECT_NE(second, std::string::npos) << outcome.out;
    EXPECT_LT(first, second);
    // The first newline found is also the last character, so the progress lines ended with none.
    EXPECT_EQ(outcome.out.find('\n'), outcome.out.size() - 1) << "one line in all: " << outcome.out;
    // The terminal turns the program's newline into a carriage return and a newline.
    EXPECT_TRUE(outcome.out.ends_with(erase + "2 converted, 0 failed\r\n")) << outcome.out;
}

}  // namespace
