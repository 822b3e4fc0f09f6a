// The web process's memory limit with the real player, set small through
// the settings hive before the player starts: a page that grows past it is
// ended, says so, and gives its memory back; the next load shows.

#include "bstr_text.h"
#include "hosted_player.h"

#include "platform/settings_hive.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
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

// The resident memory of each web process started by this one, in MB.
std::vector<long> WebProcessesMb() {
    std::vector<long> sizes;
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
            if (command.starts_with("WebKitWebProces")) sizes.push_back(StatusNumber(entry.path(), "VmRSS:") / 1024);
        }
    }
    return sizes;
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

}  // namespace
