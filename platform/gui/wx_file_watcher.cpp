/*
 * Passes changed files from a FileChangeWatch to a handler through the wx event loop, one call for
 * each batch that TakeChanges returns.
 */
#include "wx_file_watcher.h"

#include <wx/evtloop.h>

namespace platform {

std::unique_ptr<WxFileWatcher> WxFileWatcher::Open(Handler handler, std::string& error) {
    auto watch = FileChangeWatch::Open(error);
    if (!watch) return nullptr;
    std::unique_ptr<WxFileWatcher> watcher(new WxFileWatcher(std::move(watch), std::move(handler)));
    watcher->m_source =
        wxEventLoopBase::AddSourceForFD(watcher->m_watch->WaitableFd(), watcher.get(), wxEVENT_SOURCE_INPUT);
    if (watcher->m_source == nullptr) {
        error = "the event loop cannot watch for file changes";
        return nullptr;
    }
    return watcher;
}

WxFileWatcher::WxFileWatcher(std::unique_ptr<FileChangeWatch> watch, Handler handler)
    : m_watch(std::move(watch)), m_handler(std::move(handler)) {}

// The source goes here, while m_watch still exists with the descriptor it watches: members are
// destroyed only after this body.
WxFileWatcher::~WxFileWatcher() { delete m_source; }

void WxFileWatcher::OnReadWaiting() {
    const std::vector<std::filesystem::path> changed = m_watch->TakeChanges();
    // An empty batch never reaches the handler.
    if (changed.empty()) return;
    // A copy, so the handler may end this watcher.
    const Handler handler = m_handler;
    handler(changed);
}

}  // namespace platform
