#pragma once
// The real previewer with the real player registered, started as a user
// starts it, its player's progress read from the player's trace lines, its
// window driven and grabbed with xdotool and ImageMagick.

#include "tests/previewer/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace testing_support {

inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

inline std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

class RunningPreviewer {
public:
    explicit RunningPreviewer(const std::filesystem::path& scene) {
        std::filesystem::create_directories(m_dir / "run");
        std::filesystem::permissions(m_dir / "run", std::filesystem::perms::owner_all);
        m_env = {{"PELORIN_HIVE", m_dir / "hive"}, {"XDG_RUNTIME_DIR", m_dir / "run"}, {"PELORIN_PLAYER_TRACE", "1"}};
        const Finished registered = RunProgram({REGCOMPONENT_PATH, PLAYER_COMPONENT_PATH}, m_env);
        EXPECT_EQ(registered.status, 0) << registered.err;
        m_process = std::make_unique<ChildProcess>(std::vector<std::string>{PELORINPR_PATH, scene.string()}, m_env);
        EXPECT_TRUE(WaitUntil(
            [&] {
                const Finished found = RunProgram({"xdotool", "search", "--onlyvisible", "--pid",
                                                   std::to_string(m_process->Pid()), "--name", "^Pelorin Studio"});
                m_window = found.out.substr(0, found.out.find('\n'));
                return !m_window.empty();
            },
            std::chrono::seconds(30)));
        RunProgram({"xdotool", "windowsize", "--sync", m_window, "400", "300"});
    }

    ChildProcess& Process() { return *m_process; }
    const std::string& Window() const { return m_window; }
    // The player's trace so far.
    std::string Trace() const { return m_process->Err(); }
    // Waits for the player's n-th drawn frame after a load, or a failed load.
    bool WaitForLoads(std::size_t n, std::chrono::milliseconds bound = std::chrono::seconds(60)) {
        return WaitUntil(
            [&] {
                const std::string trace = Trace();
                return Occurrences(trace, "pelorin-player: drawn") + Occurrences(trace, "pelorin-player: failed") >= n;
            },
            bound);
    }
    // What another program sends: a command pair to this previewer.
    Finished Send(const std::string& wParam, const std::string& lParam) {
        return RunProgram({RELOAD_PATH, "--pid", std::to_string(m_process->Pid()), wParam, lParam}, m_env);
    }
    // The middle of the view, as raw RGB bytes: what the player draws,
    // without the frame's menu and status lines.
    std::string Grab() {
        return RunProgram({"import", "-silent", "-window", m_window, "-crop", "240x150+80+60", "-depth", "8", "rgb:-"})
            .out;
    }
    void Save(const std::filesystem::path& png) {
        std::filesystem::create_directories(png.parent_path());
        RunProgram({"import", "-silent", "-window", m_window, png.string()});
    }
    // A mouse drag across the window's middle, held still before release so
    // the viewer does not keep spinning.
    void Drag(int dx, int dy) {
        const Finished geometry = RunProgram({"xdotool", "getwindowgeometry", "--shell", m_window});
        const auto value = [&](const std::string& key) {
            const std::size_t at = geometry.out.find(key + "=");
            return std::stoi(geometry.out.substr(at + key.size() + 1));
        };
        const int x = value("X") + value("WIDTH") / 2;
        const int y = value("Y") + value("HEIGHT") / 2;
        RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"});
        for (int step = 1; step <= 5; ++step) {
            RunProgram({"xdotool", "mousemove", std::to_string(x + dx * step / 5), std::to_string(y + dy * step / 5)});
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        RunProgram({"xdotool", "mouseup", "1"});
    }

private:
    TempDir m_dir;
    Environment m_env;
    std::unique_ptr<ChildProcess> m_process;
    std::string m_window;
};

// The share of bytes two grabs of the same window differ in.
inline double Difference(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty()) return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    return static_cast<double>(differing) / static_cast<double>(a.size());
}

}  // namespace testing_support
