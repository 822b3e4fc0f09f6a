#include "page_pool.h"

namespace player {

std::shared_ptr<PlayerPage>& PagePool::Spare() {
    // Never destroyed: a web view must not be finalised after the toolkit
    // has shut down, and the process's end takes its web process with it.
    static auto* spare = new std::shared_ptr<PlayerPage>;
    return *spare;
}

std::shared_ptr<PlayerPage> PagePool::Take() {
    std::shared_ptr<PlayerPage> spare = std::move(Spare());
    Spare().reset();
    if (spare && spare->Healthy()) return spare;
    return PlayerPage::Create();
}

void PagePool::Give(std::shared_ptr<PlayerPage> page) {
    if (!page || !page->Healthy()) return;
    page->Unload();
    Spare() = std::move(page);
}

}  // namespace player
