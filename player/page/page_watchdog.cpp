/*
 * A timer drives the beat, which either asks the page a question or, while one is still open,
 * checks how long it has waited. A call window holds that check off through the allowance it
 * shares with the beat.
 */
#include "page_watchdog.h"

#include <algorithm>
#include <utility>

namespace player {

PageWatchdog::PageWatchdog(std::function<void(std::function<void()>)> ask,
                           std::function<std::chrono::milliseconds()> bound,
                           std::function<void(std::chrono::milliseconds)> unanswered)
    : m_ask(std::move(ask)), m_bound(std::move(bound)), m_unanswered(std::move(unanswered)) {}

PageWatchdog::~PageWatchdog() { Stop(); }

void PageWatchdog::Start() {
    if (m_timer != 0) return;
    m_timer = g_timeout_add(
        static_cast<guint>(kHeartbeat.count()),
        [](gpointer self) -> gboolean {
            static_cast<PageWatchdog*>(self)->Beat();
            return G_SOURCE_CONTINUE;
        },
        this);
}

void PageWatchdog::Stop() {
    if (m_timer != 0) g_source_remove(m_timer);
    m_timer = 0;
}

void PageWatchdog::Beat() {
    if (m_askedAt) {
        const auto now = std::chrono::steady_clock::now();
        // A call given a longer bound (a scene made or replaced) may keep
        // the page busy up to that bound; the beat's own bound counts from
        // when that call is done.
        if (m_callAllowedUntil && now < *m_callAllowedUntil) {
            // With an allowance until second 60 and the last beat before it at 59, a bound of 10 s
            // runs out at 69, however early the question was asked.
            m_askedAt = now;
            return;
        }
        const std::chrono::milliseconds bound = m_bound();
        if (now - *m_askedAt > bound) m_unanswered(bound);
        return;
    }
    // Set before asking: an answer given at once, inside m_ask, would otherwise be followed by a
    // mark that nothing clears.
    m_askedAt = std::chrono::steady_clock::now();
    m_ask([this] { m_askedAt.reset(); });
}

PageWatchdog::CallWindow::CallWindow(PageWatchdog& watchdog, std::chrono::milliseconds bound)
    : m_watchdog(watchdog), m_before(watchdog.m_callAllowedUntil) {
    // A shorter call inside a longer one keeps the longer limit: 5 s asked for with 60 s left
    // leaves the 60 s.
    m_watchdog.m_callAllowedUntil = std::max(m_before.value_or(std::chrono::steady_clock::time_point{}),
                                             std::chrono::steady_clock::now() + bound);
}

PageWatchdog::CallWindow::~CallWindow() { m_watchdog.m_callAllowedUntil = m_before; }

}  // namespace player
