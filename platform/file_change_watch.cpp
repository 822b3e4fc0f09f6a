#include "file_change_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Everything by which a file in the folder gets new content, appears or goes;
// a write in progress counts, so a later write keeps a half-written file from
// being taken for finished.
constexpr std::uint32_t kFolderEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;

void AddOnce(std::vector<std::filesystem::path>& paths, std::filesystem::path path) {
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(std::move(path));
}

}  // namespace

std::unique_ptr<FileChangeWatch> FileChangeWatch::Open(std::string& error) {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        error = std::string("no file change notification: ") + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<FileChangeWatch>(new FileChangeWatch(fd));
}

FileChangeWatch::~FileChangeWatch() { ::close(m_fd); }

std::size_t FileChangeWatch::Watch(const std::vector<std::filesystem::path>& files) {
    std::map<std::filesystem::path, std::set<std::string>> wanted;
    for (const std::filesystem::path& file : files) {
        std::error_code error;
        const std::filesystem::path full = std::filesystem::absolute(file, error).lexically_normal();
        if (error || !full.has_filename()) continue;
        wanted[full.parent_path()].insert(full.filename().string());
    }
    // Adding a watch on a folder already watched gives its descriptor again,
    // so folders kept keep their watch and no event between is lost.
    std::map<int, Folder> folders;
    for (auto& [path, names] : wanted) {
        const int descriptor = ::inotify_add_watch(m_fd, path.c_str(), kFolderEvents);
        if (descriptor < 0) continue;
        Folder& folder = folders[descriptor];
        if (folder.path.empty()) folder.path = path;
        folder.names.merge(names);
    }
    for (const auto& [descriptor, folder] : m_folders) {
        if (!folders.contains(descriptor)) ::inotify_rm_watch(m_fd, descriptor);
    }
    m_folders = std::move(folders);
    return WatchedFileCount();
}

std::vector<std::filesystem::path> FileChangeWatch::TakeChanges() {
    std::vector<std::filesystem::path> changed;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                for (const auto& [descriptor, folder] : m_folders) {
                    for (const std::string& name : folder.names) AddOnce(changed, folder.path / name);
                }
                continue;
            }
            if ((event->mask & IN_IGNORED) != 0) {
                Forget(event->wd);
                continue;
            }
            const auto folder = m_folders.find(event->wd);
            if (folder == m_folders.end() || event->len == 0) continue;
            const std::string name(event->name);
            if (folder->second.names.contains(name)) AddOnce(changed, folder->second.path / name);
        }
    }
    return changed;
}

std::size_t FileChangeWatch::WatchedFileCount() const {
    std::size_t count = 0;
    for (const auto& [descriptor, folder] : m_folders) count += folder.names.size();
    return count;
}

// The kernel ended this watch itself (its folder went).
void FileChangeWatch::Forget(int descriptor) { m_folders.erase(descriptor); }

}  // namespace platform
