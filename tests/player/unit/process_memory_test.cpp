// What the component believes of a process a web page names as its own:
// only a WebKit web process that this process started, and its resident
// memory while it lives.

#include "process_memory.h"

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Until the child runs its program it carries this one's name.
bool WaitUntilNamed(pid_t pid) {
    for (int tries = 0; tries < 500; ++tries) {
        if (ReadFile("/proc/" + std::to_string(pid) + "/comm") == "WebKitWebProces\n") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(ProcessMemory, OnlyAWebProcessOfOursIsBelieved) {
    const TempDir dir;
    // The system names a process by its program's file, cut to 15 characters.
    const fs::path named = dir.Path() / "WebKitWebProcess";
    fs::copy_file("/bin/sleep", named);
    ChildProcess web({named.string(), "30"}, {});
    ChildProcess other({"/bin/sleep", "30"}, {});
    ASSERT_TRUE(WaitUntilNamed(web.Pid()));

    EXPECT_TRUE(player::IsOwnWebProcess(web.Pid()));
    EXPECT_FALSE(player::IsOwnWebProcess(other.Pid())) << "another program";
    EXPECT_FALSE(player::IsOwnWebProcess(::getpid())) << "this process";
    EXPECT_FALSE(player::IsOwnWebProcess(1)) << "not started by this process";
    EXPECT_FALSE(player::IsOwnWebProcess(0));
    EXPECT_FALSE(player::IsOwnWebProcess(-1));
}

TEST(ProcessMemory, ResidentMemoryWhileTheProcessLives) {
    const std::optional<std::uint64_t> own = player::ResidentBytes(::getpid());
    ASSERT_TRUE(own);
    EXPECT_GT(*own, 1u << 20);
    ChildProcess gone({"/bin/true"}, {});
    const pid_t pid = gone.Pid();
    ASSERT_TRUE(gone.Wait());
    EXPECT_FALSE(player::ResidentBytes(pid)) << "reaped";
}

}  // namespace
