// The first page starts as the host loads this library, while the host is
// still making its window: the page's web process and X_ITE come up while
// the window is built, and the first control shows the page already under
// way instead of starting it at the window's first paint.

#include "page_pool.h"

#include <gdk/gdk.h>

namespace player {
namespace {

// The library has no other initialiser this could run ahead of. A process
// whose toolkit has no display (a tool that registers the library) starts
// nothing.
[[gnu::constructor]] void StartFirstPage() {
    if (gdk_display_get_default() == nullptr) return;
    PagePool::StartFirstPage();
}

}  // namespace
}  // namespace player
