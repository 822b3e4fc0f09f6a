#pragma once
// The spare page: a fresh page with X_ITE already loaded, so the next
// control of the process shows its scene at X_ITE's load time instead of a
// web view's start-up. Only fresh pages are handed out: a page that has
// shown a scene may hold whatever the scene's scripts left in it, so it is
// ended when its control goes.

#include "player_page.h"

#include <memory>

namespace player {

class PagePool {
public:
    // The spare when it is fresh, running and as `online` as asked, else a
    // new page; from the second page taken on, another spare like it is
    // prepared a moment later. Spares run on the real clock: a page whose
    // clock is held (`heldClock`) is always a new one.
    static std::shared_ptr<PlayerPage> Take(bool online, bool heldClock = false);
    // Ends a page whose control has gone.
    static void Give(std::shared_ptr<PlayerPage> page);
    // Ends the spare: its web process no longer starts as a new one would.
    static void DropSpare();
    // Whether the page taken last might go online: a new control starts
    // as the one before it went, so its first page is the one it keeps.
    static bool LastTakenOnline() { return s_lastOnline; }

    // The spare is prepared this long after one is taken, so it does not
    // compete with the scene being loaded.
    static constexpr unsigned kSpareDelayMs = 3000;

private:
    static std::shared_ptr<PlayerPage>& Spare();
    static inline bool s_lastOnline = false;
    static inline bool s_taken = false;  // a page has been taken before
    static void PrepareSpareLater(bool online);
};

}  // namespace player
