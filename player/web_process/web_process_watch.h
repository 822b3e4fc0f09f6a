#pragma once
// The memory limit held from outside the page: the resident memory of each
// page's web process is looked at from the GUI thread's main loop a few
// times a second, and a page whose process holds more than the limit is
// told at once. WebKit's own memory checks run in the web process's event
// loop, which a scene that allocates in a blocking loop (a script, a
// texture's decoding, a scene of countless nodes being built) holds up
// while it grows.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <vector>

#include <glib.h>

namespace player {

class WebProcessWatch {
public:
    static WebProcessWatch& Instance();

    // Watches `pid` for `owner` in place of what it watched before;
    // `overLimit` runs once, on the GUI thread, when the process holds more
    // than the limit, and the process is no longer watched.
    void Watch(const void* owner, pid_t pid, std::function<void()> overLimit);
    void Forget(const void* owner);

private:
    WebProcessWatch();
    void Look();

    struct Watched {
        const void* owner;
        pid_t pid;
        std::function<void()> overLimit;
    };
    std::uint64_t m_limitBytes;
    std::vector<Watched> m_watched;
    guint m_timer = 0;
};

}  // namespace player
