// The web process's memory limit with the real player, set small through
// the settings hive before the player starts: a page that grows past it is
// ended, says so, and gives its memory back, also while it grows in a loop
// that holds its own event loop; the next load shows.

#include "bstr_text.h"
#include "hosted_player.h"

#include "platform/settings_hive.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

constexpr long kLimitMb = 600;

// A line of a process's status file ("PPid:", "VmRSS:"), as its number.
long StatusNumber(const fs::path& process, const std::string& field) {
    std::ifstream status(process / "status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) return std::stol(line.substr(field.size()));
    }
    return -1;
}

// Each web process started by this one: its id and resident memory in MB.
std::vector<std::pair<long, long>> WebProcesses() {
    std::vector<std::pair<long, long>> processes;
    std::vector<long> parents{static_cast<long>(::getpid())};
    for (std::size_t i = 0; i < parents.size(); ++i) {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            if (StatusNumber(entry.path(), "PPid:") != parents[i]) continue;
            parents.push_back(std::stol(name));
            std::ifstream comm(entry.path() / "comm");
            std::string command;
            std::getline(comm, command);
            if (command.starts_with("WebKitWebProces")) {
                processes.emplace_back(std::stol(name), StatusNumber(entry.path(), "VmRSS:") / 1024);
            }
        }
    }
    return processes;
}

// The resident memory of each web process started by this one, in MB.
std::vector<long> WebProcessesMb() {
    std::vector<long> sizes;
    for (const auto& process : WebProcesses()) sizes.push_back(process.second);
    return sizes;
}

// The machine is shared: a web process past this is ended by the test
// itself, whatever the player does.
constexpr long kGuardMb = 1400;

// The largest of the web processes, in MB, after ending any past the guard.
long GuardedWebProcessesMb() {
    long largest = 0;
    for (const auto& [pid, mb] : WebProcesses()) {
        if (mb >= kGuardMb) ::kill(static_cast<pid_t>(pid), SIGKILL);
        largest = std::max(largest, mb);
    }
    return largest;
}

class MemoryLimitPlayer : public HostedPlayerTest {
protected:
    void SetUp() override {
        // The limit holds from the first page on, for the whole process.
        const auto key = platform::HiveKey::Create(platform::HiveRoot::LocalMachine,
                                                   "Software\\Pelorin\\PelorinCtrl\\Settings");
        ASSERT_TRUE(key && key->SetValue("MemoryLimitMB", std::to_string(kLimitMb) + '\0'));
        HostedPlayerTest::SetUp();
    }
};

TEST_F(MemoryLimitPlayer, APageOverTheLimitIsEndedWithTheNoticeAndTheNextLoadShows) {
    Load(kFixtures / "grows_without_end.x3d");
    com::LONG state = 0;
    std::string reason;
    EXPECT_TRUE(PumpUntil(
        [&] {
            com::BSTR message = nullptr;
            EXPECT_EQ(browser->GetLoadState(&state, &message), com::S_OK);
            reason = TakeText(message);
            return state == 2;
        },
        std::chrono::seconds(120)))
        << "state " << state;
    EXPECT_EQ(reason, "The player ran out of memory and stopped.");

    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    EXPECT_TRUE(CentreBecomes(kRed)) << *PixelFromCentre();
    std::vector<long> sizes;
    EXPECT_TRUE(PumpUntil(
        [&] {
            sizes = WebProcessesMb();
            return !sizes.empty() && std::all_of(sizes.begin(), sizes.end(), [](long mb) { return mb < kLimitMb; });
        },
        std::chrono::seconds(30)))
        << "the memory of the ended page is still taken";
}

// Scenes that grow while the page's event loop is held, where WebKit's own
// checks never run: each is ended at the limit with the memory named as
// the reason, not a script that did not return; none takes the machine.
TEST_F(MemoryLimitPlayer, APageGrowingInABlockingLoopIsEndedAtTheLimitForItsMemory) {
    const TempDir dir;
    std::string transforms = "<X3D profile='Immersive' version='3.3'><Scene><Background skyColor='0 0 1'/>\n";
    for (int i = 0; i < 100000; ++i) {
        transforms += "<Transform translation='" + std::to_string(i % 100) + " " + std::to_string(i / 100) +
                      " 0'><Shape><Appearance><Material/></Appearance><Box/></Shape></Transform>\n";
    }
    WriteFile(dir / "many_transforms.x3d", transforms + "</Scene></X3D>\n");
    const fs::path memory = kFixtures / "memory";
    for (const fs::path& scene : {memory / "objects_in_a_blocking_loop.x3d", memory / "typed_arrays_in_a_blocking_loop.x3d",
                                  memory / "use_bomb_texture.x3d", fs::path(dir.Path() / "many_transforms.x3d")}) {
        SCOPED_TRACE(scene.filename().string());
        com::BSTR path = com::SysAllocStringFromUtf8(scene.string());
        ASSERT_EQ(browser->LoadScene(path), com::S_OK);
        com::SysFreeString(path);
        com::LONG state = 0;
        std::string reason;
        long peakMb = 0;
        EXPECT_TRUE(PumpUntil(
            [&] {
                peakMb = std::max(peakMb, GuardedWebProcessesMb());
                com::BSTR message = nullptr;
                EXPECT_EQ(browser->GetLoadState(&state, &message), com::S_OK);
                reason = TakeText(message);
                return state == 2;
            },
            std::chrono::seconds(120)))
            << "state " << state << ", " << peakMb << " MB";
        EXPECT_EQ(reason, "The player ran out of memory and stopped.");
        EXPECT_LT(peakMb, kGuardMb) << "the limit did not hold";
        ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
        EXPECT_TRUE(CentreBecomes(kRed)) << *PixelFromCentre();
    }
}

}  // namespace
