#pragma once
// What the objects of one control instance share: the page while the
// control shows it. When the control goes, the page is ended and every
// object of this instance fails from then on; so does every object of a
// page the instance has since put a fresh one in place of.

#include "page_pool.h"
#include "inspection_views.h"
#include "player_page.h"

#include <gtk/gtk.h>

#include <memory>

namespace player {

struct PlayerSession {
    std::shared_ptr<PlayerPage> page;
    GtkWidget* box = nullptr;  // where the control shows its page; the host window owns it
    // The host's updates still open: they stay open across a load, and so
    // across the fresh page the load gets.
    int openUpdates = 0;
    // The pages shown from the next load on may fetch from the web.
    bool online = PagePool::LastTakenOnline();
    // The pages shown from the next load on run on a held clock.
    bool heldClock = false;
    // What the pages shown draw their scenes with.
    InspectionViews inspection;
    // Takes the problems of each page the control shows to the host.
    std::shared_ptr<ProblemCourier> problems = std::make_shared<ProblemCourier>();
    // Takes what clicks on the view found to the host, and whether a plain
    // click picks, to every page the control shows.
    std::shared_ptr<PickCourier> picks = std::make_shared<PickCourier>();
    bool picking = false;

    // Puts a page from the pool in the box.
    void ShowFreshPage();
    // Takes the page out of the box and ends it, keeping what it told of
    // the user's view.
    void EndPage();
    // Every load starts in a page no scene has touched: whatever an earlier
    // scene's scripts left running or stored goes with its page. A page
    // that may not go where the session now may (or the other way), or
    // whose clock is not as the session's, is replaced too.
    void RenewUsedPage();
    // The scene of a page whose graphics driver failed, in a fresh page.
    void ShowAgainInFreshPage();
};

using SessionRef = std::shared_ptr<PlayerSession>;

}  // namespace player
