#include "page_pool.h"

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

std::shared_ptr<PlayerPage> PagePool::Take() {
    std::shared_ptr<PlayerPage> page = std::move(Spare());
    Spare().reset();
    // A spare still starting is as good as a new page, and further along.
    if (page && (page->Used() || page->Stopped())) {
        page->Retire();
        page.reset();
    }
    if (!page) page = PlayerPage::Create();
    PrepareSpareLater();
    return page;
}

void PagePool::Give(std::shared_ptr<PlayerPage> page) {
    if (page) page->Retire();
}

void PagePool::DropSpare() {
    if (Spare()) Spare()->Retire();
    Spare().reset();
}

void PagePool::PrepareSpareLater() {
    if (g_spareTimer != 0) g_source_remove(g_spareTimer);
    g_spareTimer = g_timeout_add(
        kSpareDelayMs,
        [](gpointer) -> gboolean {
            g_spareTimer = 0;
            if (!Spare()) Spare() = PlayerPage::Create();
            return G_SOURCE_REMOVE;
        },
        nullptr);
}

}  // namespace player
