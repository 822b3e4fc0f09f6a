#include "page_pool.h"

#include <utility>

namespace player {
namespace {

guint g_spareTimer = 0;

}  // namespace

std::shared_ptr<PlayerPage>& PagePool::Spare() {
    // Never destroyed: a web view must not be finalised after the toolkit
    // has shut down, and the process's end takes its web process with it.
    static auto* spare = new std::shared_ptr<PlayerPage>;
    return *spare;
}

std::shared_ptr<PlayerPage> PagePool::Take(bool online, bool heldClock) {
    s_lastOnline = online;
    std::shared_ptr<PlayerPage> page = std::move(Spare());
    Spare().reset();
    // A spare still starting is as good as a new page, and further along.
    if (page && (page->Used() || page->Stopped() || page->Online() != online || heldClock)) {
        page->Retire();
        page.reset();
    }
    if (!page) page = PlayerPage::Create(online, heldClock);
    // A spare is a whole web process, a third of a session's memory, and
    // only a reload takes it: the process's first page goes without one,
    // and from the first reload on, one waits for the next.
    if (std::exchange(s_taken, true)) PrepareSpareLater(online);
    return page;
}

void PagePool::Give(std::shared_ptr<PlayerPage> page) {
    if (!page) return;
    page->Retire();
    // A page may be given back from inside a signal of its own view (its
    // web process gone), and WebKit goes on using the view after that
    // signal: the view goes once the main loop is idle.
    g_idle_add(
        [](gpointer held) -> gboolean {
            delete static_cast<std::shared_ptr<PlayerPage>*>(held);
            return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<PlayerPage>(std::move(page)));
}

void PagePool::DropSpare() {
    if (Spare()) Spare()->Retire();
    Spare().reset();
}

void PagePool::PrepareSpareLater(bool online) {
    if (g_spareTimer != 0) g_source_remove(g_spareTimer);
    g_spareTimer = g_timeout_add(
        kSpareDelayMs,
        [](gpointer online) -> gboolean {
            g_spareTimer = 0;
            if (!Spare()) Spare() = PlayerPage::Create(GPOINTER_TO_INT(online) != 0);
            return G_SOURCE_REMOVE;
        },
        GINT_TO_POINTER(online ? 1 : 0));
}

}  // namespace player
