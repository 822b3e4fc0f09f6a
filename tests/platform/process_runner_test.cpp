/*
 * Starts real programs through RunAndWaitProcess, which reports whether the program started, not
 * how it exited or whether it finished in time. A call gives the argument list, a working folder,
 * which may be empty, and a bound on the wait. Where more than the result matters, the child
 * leaves files in a TempDir and the test judges by them.
 */
#include "platform/process_runner.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

TEST(ProcessRunner, ArgumentsArriveUnchangedInTheWorkingFolder) {
    testing_support::TempDir dir;
    const std::string log = dir / "log";
    const std::vector<std::string> odd = {"a b", "\"q\"", "$(touch pwned)", "`touch pwned2`", "-x", "", "*"};
    // The shell takes log as $0 and the odd strings as "$@", whose quotes keep the empty string
    // and the star as arguments of their own.
    std::vector<std::string> argv = {"/bin/sh", "-c", "pwd > \"$0\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> \"$0\"",
                                     log};
    argv.insert(argv.end(), odd.begin(), odd.end());
    ASSERT_TRUE(platform::RunAndWaitProcess(argv, dir.Path().string(), 10s));
    std::string expected = dir.Path().string() + "\n";
    for (const auto& arg : odd) expected += "[" + arg + "]\n";
    EXPECT_EQ(testing_support::ReadFile(log), expected);
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));
}

TEST(ProcessRunner, ReportsWhetherTheProcessStarted) {
    testing_support::TempDir dir;
    EXPECT_FALSE(platform::RunAndWaitProcess({(dir / "missing")}, "", 1s));
    EXPECT_FALSE(platform::RunAndWaitProcess({"/bin/true"}, dir / "no-such-folder", 1s));
    EXPECT_TRUE(platform::RunAndWaitProcess({"/bin/false"}, "", 1s)) << "an exit status is no start failure";
}

TEST(ProcessRunner, TimeBoundEndsTheWaitButNotTheChild) {
    testing_support::TempDir dir;
    const std::string marker = dir / "finished";
    ASSERT_TRUE(platform::RunAndWaitProcess({"/bin/sh", "-c", "sleep 2; touch \"$0\"", marker}, "", 100ms));
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the wait must end before the child does";
    // Looks up to 200 times at 50 ms, about ten seconds, for a child that sleeps two.
    for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(std::filesystem::exists(marker)) << "the child must keep running after the time-out";
}

}  // namespace
