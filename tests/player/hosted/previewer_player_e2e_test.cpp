// The real previewer with the recording component registered as its player
// by the registration tool: File > Reload from the keyboard and the reload
// another program asks for, as the player sees them. Runs on the display of
// the suite (xvfb-run).

#include "tests/player/recording_component/expected_calls.h"

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Polls until `done` holds, within a generous bound.
bool WaitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class PreviewerWithPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display: run under xvfb-run";
        fs::create_directories(m_dir.Path() / "run");
        fs::permissions(m_dir.Path() / "run", fs::perms::owner_all);
        m_env = {{"PELORIN_HIVE", m_dir / "hive"},
                 {"XDG_RUNTIME_DIR", m_dir / "run"},
                 {"RECORDING_COMPONENT_LOG", m_log}};
        const Finished registered = RunProgram({REGCOMPONENT_PATH, RECORDING_COMPONENT_PATH}, m_env);
        ASSERT_EQ(registered.status, 0) << registered.err;
    }

    Finished Run(const std::vector<std::string>& argv) { return RunProgram(argv, m_env); }
    std::vector<std::string> Log() const { return Lines(ReadFile(m_log)); }
    bool Logged(const std::string& line) const {
        const std::vector<std::string> log = Log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // The calls as the player saw them, without its own windows' sizes,
    // lifetimes and reference counting, without the questions about its
    // load that reload on change asks as time passes, and without the asks
    // for the interfaces of the console and the View menu, which this
    // player does not have.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const std::string& line : Log()) {
            const bool hosting = line.find(" Attach(") != std::string::npos || line.find(" SetSize(") != std::string::npos;
            const bool loadProgress = line.find(" GetLoadState@") != std::string::npos ||
                                      line.find(" GetLoadedFiles@") != std::string::npos;
            const bool otherInterface = line.find(" QueryInterface({") != std::string::npos;
            if (!hosting && !loadProgress && !otherInterface && line.find('(') != std::string::npos) {
                calls.push_back(line);
            }
        }
        return calls;
    }
    // The File menu opened by its mnemonic, as a user does, and the keys
    // that choose an item pressed once the menu shows: one more window of
    // the previewer.
    void ChooseFromFileMenu(const std::string& window, int pid, const std::vector<std::string>& keys) {
        const auto windows = [&] {
            const std::string found =
                Run({"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(pid), "--name", ""}).out;
            return std::count(found.begin(), found.end(), '\n');
        };
        const auto before = windows();
        ASSERT_EQ(Run({"xdotool", "windowfocus", "--sync", window}).status, 0);
        ASSERT_EQ(Run({"xdotool", "key", "alt+f"}).status, 0);
        ASSERT_TRUE(WaitFor([&] { return windows() > before; })) << "the File menu never showed";
        std::vector<std::string> press{"xdotool", "key"};
        press.insert(press.end(), keys.begin(), keys.end());
        ASSERT_EQ(Run(press).status, 0);
    }

    TempDir m_dir;
    std::string m_log = m_dir / "player.log";
    Environment m_env;
};

TEST_F(PreviewerWithPlayer, MenuReloadAndExternalReloadCarryTheAvatarToTheNewPlayer) {
    ChildProcess previewer({PELORINPR_PATH, "/s/park.x3d"}, m_env);
    ASSERT_TRUE(WaitFor([&] { return Logged("browser/1 LoadScene@18(\"/s/park.x3d\")"); })) << previewer.Err();
    std::string window;
    ASSERT_TRUE(WaitFor([&] {
        const Finished found = Run({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                                    std::to_string(previewer.Pid()), "--name", "^Pelorin Studio Previewer: "});
        window = found.out.substr(0, found.out.find('\n'));
        return !window.empty();
    }));
    fs::create_directories(ARTIFACT_DIR);
    const std::string shot = std::string(ARTIFACT_DIR) + "/pelorinpr-with-player.png";
    // Bounded: import waits for ever for a window that has gone.
    EXPECT_EQ(Run({"timeout", "-k", "5", "20", "import", "-window", window, shot}).status, 0);

    // File > Reload: the menu by its mnemonic, its first item.
    ChooseFromFileMenu(window, previewer.Pid(), {"Return"});
    ASSERT_TRUE(WaitFor([&] { return Logged("field:set_restoreWR/1 SetBoolValue@15(1)"); }))
        << previewer.Err() << ReadFile(m_log);

    // Another program names a new scene and asks for the reload.
    ASSERT_EQ(Run({HIVECTL_PATH, "set", "HKLM\\Software\\Tessmark, Inc.\\drellstudio\\Config", "tmpfile",
                   "/s/lake.x3d"})
                  .status,
              0);
    const Finished sent = Run({RELOAD_PATH, "--pid", std::to_string(previewer.Pid())});
    EXPECT_EQ(sent.status, 0) << sent.err;
    ASSERT_TRUE(WaitFor([&] { return Logged("field:set_restoreWR/2 SetBoolValue@15(1)"); })) << previewer.Err();

    // File > Exit.
    ChooseFromFileMenu(window, previewer.Pid(), {"x"});
    EXPECT_EQ(previewer.Wait(), 0);
    EXPECT_EQ(previewer.Out(), "") << "no creation failed";

    EXPECT_EQ(Calls(), InSequence({
                           PlayerCreationCalls(1, "/s/park.x3d"),
                           AvatarEventCalls(1, 1, "set_saveWR", 1),
                           {"control/1 Detach()"},
                           PlayerCreationCalls(2, "/s/park.x3d"),
                           AvatarEventCalls(2, 2, "set_restoreWR", 1),
                           AvatarEventCalls(2, 3, "set_saveWR", 2),
                           {"control/2 Detach()"},
                           PlayerCreationCalls(3, "/s/lake.x3d"),
                           AvatarEventCalls(3, 4, "set_restoreWR", 2),
                           {"control/3 Detach()"},
                       }));
    // Every object the player made is gone by the end, the browser before
    // the last player.
    long created = 0;
    long destroyed = 0;
    for (const std::string& line : Log()) {
        created += line.ends_with(" created");
        destroyed += line.ends_with(" destroyed");
        EXPECT_FALSE(line.starts_with("ERROR")) << line;
    }
    EXPECT_EQ(created, destroyed);
    const std::vector<std::string> log = Log();
    EXPECT_LT(std::find(log.begin(), log.end(), "browser/3 Release"),
              std::find(log.begin(), log.end(), "control/3 Detach()"));
}

}  // namespace
