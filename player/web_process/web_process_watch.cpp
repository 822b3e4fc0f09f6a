/*
 * Polls the watched processes from one GLib timer and calls back each owner whose process is over
 * the limit, once, since its entry is dropped first. The limit is worked out when the instance is
 * first used and stays the same afterwards.
 */
#include "web_process_watch.h"

#include "memory_limit.h"
#include "process_memory.h"

#include <algorithm>
#include <utility>

namespace player {

WebProcessWatch& WebProcessWatch::Instance() {
    static WebProcessWatch watch;
    return watch;
}

WebProcessWatch::WebProcessWatch()
    : m_limitBytes(static_cast<std::uint64_t>(static_cast<double>(MemoryLimitMb() << 20) * kKillShare)) {}

void WebProcessWatch::Watch(const void* owner, pid_t pid, std::function<void()> overLimit) {
    // Keeps one entry for each owner.
    Forget(owner);
    m_watched.push_back({owner, pid, std::move(overLimit)});
    // The timer starts with the first watch and keeps running even when the list is empty, so a
    // later watch must not add another.
    if (m_timer != 0) return;
    m_timer = g_timeout_add(kMemoryWatchMs, [](gpointer self) -> gboolean {
        static_cast<WebProcessWatch*>(self)->Look();
        return G_SOURCE_CONTINUE;
    }, this);
}

void WebProcessWatch::Forget(const void* owner) {
    std::erase_if(m_watched, [owner](const Watched& watched) { return watched.owner == owner; });
}

void WebProcessWatch::Look() {
    std::vector<std::function<void()>> over;
    std::erase_if(m_watched, [&](Watched& watched) {
        const std::optional<std::uint64_t> resident = ResidentBytes(watched.pid);
        // A process that can't be read stays listed until its owner forgets or replaces it.
        if (!resident || *resident <= m_limitBytes) return false;
        over.push_back(std::move(watched.overLimit));
        return true;
    });
    // Told after the list is done with: a page told may watch or forget.
    for (const std::function<void()>& tell : over) tell();
}

}  // namespace player
