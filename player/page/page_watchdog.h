#pragma once
// Whether a running page still answers. A load is not waited for, so a
// script that never returns from it would otherwise go unseen until the
// next call: every beat the page is asked something, and a question left
// unanswered for longer than the page may take ends the page.

#include <glib.h>

#include <chrono>
#include <functional>
#include <optional>

namespace player {

class PageWatchdog {
public:
    static constexpr std::chrono::milliseconds kHeartbeat{1000};

    // `ask`: asks the page something and calls its argument once answered.
    // `bound`: how long the page may take to answer now. `unanswered`: it
    // took longer than that bound.
    PageWatchdog(std::function<void(std::function<void()> answered)> ask,
                 std::function<std::chrono::milliseconds()> bound,
                 std::function<void(std::chrono::milliseconds bound)> unanswered);
    ~PageWatchdog();
    PageWatchdog(const PageWatchdog&) = delete;
    PageWatchdog& operator=(const PageWatchdog&) = delete;

    void Start();
    // For good: a stopped page is asked nothing more.
    void Stop();

    // For the length of a call waited for with its own bound: the page may
    // be busy on it until then, and the call ends the page itself if need
    // be. Calls nest; each gives back the allowance it found.
    class CallWindow {
    public:
        CallWindow(PageWatchdog& watchdog, std::chrono::milliseconds bound);
        ~CallWindow();
        CallWindow(const CallWindow&) = delete;
        CallWindow& operator=(const CallWindow&) = delete;

    private:
        PageWatchdog& m_watchdog;
        std::optional<std::chrono::steady_clock::time_point> m_before;
    };

private:
    void Beat();

    std::function<void(std::function<void()>)> m_ask;
    std::function<std::chrono::milliseconds()> m_bound;
    std::function<void(std::chrono::milliseconds)> m_unanswered;
    guint m_timer = 0;
    std::optional<std::chrono::steady_clock::time_point> m_askedAt;  // unanswered since
    // Until when the latest waiting call may take.
    std::optional<std::chrono::steady_clock::time_point> m_callAllowedUntil;
};

}  // namespace player
