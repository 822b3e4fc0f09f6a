#pragma once
// File changes served by the GUI's event loop: the handler gets the changed
// files on the GUI thread, between the other events, with no thread of ours
// and no polling.

#include "platform/file_change_watch.h"

#include <wx/evtloopsrc.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class WxFileWatcher : private wxEventLoopSourceHandler {
public:
    using Handler = std::function<void(const std::vector<std::filesystem::path>& changed)>;

    // Null with a reason in `error` when the changes cannot be watched.
    static std::unique_ptr<WxFileWatcher> Open(Handler handler, std::string& error);
    ~WxFileWatcher() override;
    WxFileWatcher(const WxFileWatcher&) = delete;
    WxFileWatcher& operator=(const WxFileWatcher&) = delete;

    // As FileChangeWatch::Watch.
    std::size_t Watch(const std::vector<std::filesystem::path>& files) { return m_watch->Watch(files); }
    std::size_t WatchedFileCount() const { return m_watch->WatchedFileCount(); }
    std::size_t WatchedFolderCount() const { return m_watch->WatchedFolderCount(); }

private:
    WxFileWatcher(std::unique_ptr<FileChangeWatch> watch, Handler handler);
    void OnReadWaiting() override;
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

    std::unique_ptr<FileChangeWatch> m_watch;
    Handler m_handler;
    wxEventLoopSource* m_source = nullptr;
};

}  // namespace platform
