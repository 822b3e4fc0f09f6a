#include "page_pool.h"

#include <algorithm>
#include <utility>

namespace player {
namespace {

guint g_spareTimer = 0;

void CancelSpareLater() {
    if (g_spareTimer != 0) g_source_remove(g_spareTimer);
    g_spareTimer = 0;
}

}  // namespace

std::deque<std::shared_ptr<PlayerPage>>& PagePool::Spares() {
    // Never destroyed: a web view must not be finalised after the toolkit
    // has shut down, and the process's end takes its web process with it.
    static auto* spares = new std::deque<std::shared_ptr<PlayerPage>>;
    return *spares;
}

std::shared_ptr<PlayerPage> PagePool::Take(bool online, bool heldClock) {
    s_lastOnline = online;
    std::shared_ptr<PlayerPage> page;
    // A spare still starting is as good as a new page, and further along.
    while (!page && !heldClock && !Spares().empty()) {
        page = std::move(Spares().front());
        Spares().pop_front();
        if (page->Used() || page->Stopped() || page->Online() != online) {
            page->Retire();
            page.reset();
        }
    }
    if (!page) page = PlayerPage::Create(online, heldClock);
    const bool inSeries = s_seriesTakes > 0;
    if (inSeries) {
        --s_seriesTakes;
        PrepareSeries(online);
    } else if (std::exchange(s_taken, true)) {
        // A spare is a whole web process, a third of a session's memory,
        // and outside a series only a reload takes it: the process's first
        // page goes without one, and from the first reload on, one waits
        // for the next.
        PrepareSpareLater(online);
    }
    return page;
}

void PagePool::StartFirstPage() {
    if (!s_taken && Spares().empty()) Spares().push_back(PlayerPage::Create(false));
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
    for (const std::shared_ptr<PlayerPage>& spare : Spares()) spare->Retire();
    Spares().clear();
    // A series goes on with pages started from now on.
    if (s_seriesTakes > 0) PrepareSeries(s_lastOnline);
}

void PagePool::ExpectTakes(int count, bool online) {
    s_seriesTakes = std::max(count, 0);
    PrepareSeries(online);
}

void PagePool::PrepareSeries(bool online) {
    CancelSpareLater();
    const std::size_t wanted = static_cast<std::size_t>(std::min(s_seriesTakes, kSeriesSpares));
    // Spares beyond what the series takes would only hold memory.
    while (Spares().size() > std::max<std::size_t>(wanted, 1)) {
        Spares().back()->Retire();
        Spares().pop_back();
    }
    while (Spares().size() < wanted) Spares().push_back(PlayerPage::Create(online));
}

void PagePool::PrepareSpareLater(bool online) {
    CancelSpareLater();
    g_spareTimer = g_timeout_add(
        kSpareDelayMs,
        [](gpointer online) -> gboolean {
            g_spareTimer = 0;
            if (Spares().empty()) Spares().push_back(PlayerPage::Create(GPOINTER_TO_INT(online) != 0));
            return G_SOURCE_REMOVE;
        },
        GINT_TO_POINTER(online ? 1 : 0));
}

}  // namespace player
