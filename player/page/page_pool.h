#pragma once
// The spare pages: fresh pages with X_ITE already loaded, so the next
// control or load of the process shows its scene at X_ITE's load time
// instead of a web view's start-up. Only fresh pages are handed out: a page
// that has shown a scene may hold whatever the scene's scripts left in it,
// so it is ended when its control goes.

#include "player_page.h"

#include <deque>
#include <memory>

namespace player {

class PagePool {
public:
    // The oldest spare when it is fresh, running and as `online` as asked,
    // else a new page. In a series of loads the spares for the next ones
    // are started at once; otherwise, from the second page taken on, one
    // spare like it is prepared a moment later. Spares run on the real
    // clock: a page whose clock is held (`heldClock`) is always a new one.
    static std::shared_ptr<PlayerPage> Take(bool online, bool heldClock = false);
    // Starts the process's first page, offline, before any control asks
    // for one; the first Take has it.
    static void StartFirstPage();
    // Ends a page whose control has gone.
    static void Give(std::shared_ptr<PlayerPage> page);
    // Ends the spares: their web processes no longer start as a new one would.
    static void DropSpare();
    // `count` more pages will be taken one after another without pause
    // (0: none): up to kSeriesSpares of them start now, as `online` asks.
    static void ExpectTakes(int count, bool online);
    // Whether the page taken last might go online: a new control starts
    // as the one before it went, so its first page is the one it keeps.
    static bool LastTakenOnline() { return s_lastOnline; }

    // The spare is prepared this long after one is taken, so it does not
    // compete with the scene being loaded.
    static constexpr unsigned kSpareDelayMs = 3000;
    // A page takes longer to start than a small scene to load and be
    // checked: in a series two start while one loads, so the next is
    // ready when it is taken.
    static constexpr int kSeriesSpares = 2;

private:
    static std::deque<std::shared_ptr<PlayerPage>>& Spares();
    static void PrepareSpareLater(bool online);
    static void PrepareSeries(bool online);
    static inline bool s_lastOnline = false;
    static inline bool s_taken = false;   // a page has been taken before
    static inline int s_seriesTakes = 0;  // pages still to be taken in the series
};

}  // namespace player
