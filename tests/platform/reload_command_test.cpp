/*
 * Runs the reload command inside the test process through Reload(), which collects its status and
 * outputs. Tests that look for previewers make a RuntimeSandbox first; a ServedEndpoint then plays
 * the running previewer, so the command finds the test's own process id. Status 0 means sent or
 * listed, 1 nobody to send to or a refused folder, 2 wrong arguments.
 */
#include "tools/reload/reload_command.h"

#include "tests/support/runtime_sandbox.h"
#include "tests/platform/served_endpoint.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

namespace {

using platform::CommandPair;

struct ReloadRun {
    int status;
    std::string out;
    std::string err;
};

ReloadRun Reload(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = reloadtool::RunReloadCommand(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(ReloadCommand, UsageErrors) {
    // 4294967296 is one past the largest unsigned 32-bit number and 2147483648 one past the
    // largest signed one, the limits of a pair's first and second number.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--pid"},
                                               {"--pid", "x"},
                                               {"--pid", "0"},
                                               {"1026"},
                                               {"1", "2", "3"},
                                               {"--list", "1", "2"},
                                               {"4294967296", "0"},
                                               {"0", "2147483648"},
                                               {"x", "y"}}) {
        const ReloadRun run = Reload(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
}

TEST(ReloadCommand, NothingRunning) {
    testing_support::RuntimeSandbox runtime;
    const ReloadRun run = Reload({});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "pelorinpr-reload: no previewer of this user is running\n");
    EXPECT_EQ(Reload({"--list"}).out, "");
}

TEST(ReloadCommand, SendsTheReloadOrAGivenPairToAllOrOne) {
    testing_support::RuntimeSandbox runtime;
    testing_support::ServedEndpoint served(22477);
    const std::string self = std::to_string(::getpid());

    EXPECT_EQ(Reload({"--list"}).out, self + "\n");
    EXPECT_EQ(Reload({}).status, 0);
    EXPECT_EQ(Reload({"--pid", self, "57665", "0"}).status, 0);
    EXPECT_EQ(Reload({"--pid", self, "4294967295", "-2147483648"}).status, 0);
    const ReloadRun other = Reload({"--pid", "1"});
    EXPECT_EQ(other.status, 1);
    EXPECT_EQ(other.err, "pelorinpr-reload: no previewer of this user runs as process 1\n");
    // Waits because the serving thread may record a pair after Reload has returned. The call
    // without arguments sent 1026, 1026; the one for process 1 reached nobody and adds no pair.
    EXPECT_EQ(served.WaitForPairs(3), (std::vector<CommandPair>{{1026, 1026}, {57665, 0}, {0xFFFFFFFFu, INT32_MIN}}));
}

TEST(ReloadCommand, UnsafeFolderIsReported) {
    testing_support::RuntimeSandbox runtime;
    std::filesystem::create_directory(runtime.EndpointFolder());
    // Set in a second step because the umask would cut the mode of a newly made folder.
    std::filesystem::permissions(runtime.EndpointFolder(), std::filesystem::perms(0777));
    const ReloadRun run = Reload({});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is not a private folder of this user"), std::string::npos) << run.err;
}

}  // namespace
