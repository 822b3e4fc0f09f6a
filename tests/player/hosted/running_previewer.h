#pragma once
// The real previewer with the real player registered, started as a user
// starts it, its player's progress read from the player's trace lines, its
// window driven and grabbed with xdotool and ImageMagick.

#include "tests/player/hosted/screen_pixels.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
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

// The share of bytes two grabs of the same window differ in (below).
inline double Difference(const std::string& a, const std::string& b);

class RunningPreviewer {
public:
    explicit RunningPreviewer(const std::filesystem::path& scene) {
        std::filesystem::create_directories(m_dir / "run");
        std::filesystem::permissions(m_dir / "run", std::filesystem::perms::owner_all);
        // Its own settings and stored player options too: what one scene
        // stored must not change how the next previewer draws.
        m_env = {{"PELORIN_HIVE", m_dir / "hive"},
                 {"XDG_RUNTIME_DIR", m_dir / "run"},
                 {"XDG_DATA_HOME", m_dir / "data"},
                 {"XDG_CONFIG_HOME", m_dir / "config"},
                 // The driver keeps the shaders it compiled on disk: each
                 // previewer compiles its own, as on a first run.
                 {"XDG_CACHE_HOME", m_dir / "cache"},
                 {"PELORIN_PLAYER_TRACE", "1"}};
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
            std::chrono::seconds(60)))
            << "no previewer window: " << m_process->Err();
        RunProgram({"xdotool", "windowsize", "--sync", m_window, "400", "300"});
    }

    ChildProcess& Process() { return *m_process; }
    const std::string& Window() const { return m_window; }
    // The settings hive this previewer reads and writes.
    std::filesystem::path Hive() const { return m_dir.Path() / "hive"; }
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
        std::string grabbed = Import({"-window", m_window, "-crop", "240x150+80+60", "-depth", "8", "rgb:-"});
        if (grabbed.size() != kGrabBytes) {
            throw std::runtime_error("the grab of window " + m_window + " holds " + std::to_string(grabbed.size()) +
                                     " bytes, not the view's middle");
        }
        return grabbed;
    }
    // Grabs the view until it shows what `wanted` looks for and has come to
    // rest: two grabs in a row the same. That grab, or none within the bound.
    std::optional<std::string> WaitForView(const std::function<bool(const std::string&)>& wanted,
                                           std::chrono::milliseconds bound = std::chrono::seconds(60)) {
        std::string previous;
        const bool shown = WaitUntil(
            [&] {
                std::string grabbed = Grab();
                const bool resting = grabbed == previous && wanted(grabbed);
                previous = std::move(grabbed);
                return resting;
            },
            bound);
        return shown ? std::optional(previous) : std::nullopt;
    }
    // The view as a user turns it: a drag from the view at rest, then the
    // turned view once it has come to rest; none when it never turned.
    std::optional<std::string> TurnByDrag() {
        const std::string initial = GrabAtRest();
        Drag(60, 25);
        return WaitForView([&](const std::string& view) { return Difference(initial, view) > 0.01; });
    }
    // The view once it has come to rest.
    std::string GrabAtRest() {
        const auto view = WaitForView([](const std::string&) { return true; });
        if (!view) throw std::runtime_error("the view of window " + m_window + " never came to rest");
        return *view;
    }
    void Save(const std::filesystem::path& png) {
        std::filesystem::create_directories(png.parent_path());
        Import({"-window", m_window, png.string()});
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
    static constexpr std::size_t kGrabBytes = 240 * 150 * 3;

    TempDir m_dir;
    Environment m_env;
    std::unique_ptr<ChildProcess> m_process;
    std::string m_window;
};

// The share of bytes two grabs of the same window differ in.
inline double Difference(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty()) {
        throw std::invalid_argument("grabs of " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
                                    " bytes cannot be compared");
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    return static_cast<double>(differing) / static_cast<double>(a.size());
}

}  // namespace testing_support
