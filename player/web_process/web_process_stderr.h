#pragma once
// What the player's web processes write to standard error passes through
// this process on its way to the terminal. A graphics driver that fails
// inside a web process says why only there, just before the process ends;
// the player keeps that line to tell the author in its own words, and it
// reaches the terminal only where the player has not told it.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace player {

class WebProcessStderr {
public:
    // Standard error goes through the pass from the first call on: make it
    // before the first web process starts, as they inherit it.
    static WebProcessStderr& Instance();

    // The driver's failure line written last ("LLVM ERROR: ..."), once:
    // what is already written is read first. Nothing when none came. The
    // caller tells it: the line is no longer passed to the terminal.
    std::optional<std::string> TakeDriverFailure();

private:
    WebProcessStderr();
    void Pass();
    // Moves what is waiting in the pipe to the terminal; false once the
    // pipe has no writer left or fails.
    bool MoveWaiting();
    // What of `bytes` goes on to the terminal now: a line that may be the
    // driver's failure is held until its end shows whether it is.
    std::string Scan(const char* bytes, std::size_t count);
    static bool CouldBeDriverFailure(std::string_view line);
    void EndHeldLine(std::string& passed);
    static void DrainAtExit();

    int m_read = -1;
    int m_terminal = -1;
    std::mutex m_mutex;
    // At the start of a line, or in one that may be the driver's failure.
    bool m_holding = true;
    std::string m_heldLine;
    std::optional<std::string> m_driverFailure;
    std::thread m_passer;
};

}  // namespace player
