#include "file_change_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace platform {
namespace {

// Everything by which a file in the folder gets new content, appears or goes;
// a write in progress counts, so a later write keeps a half-written file from
// being taken for finished. A folder renamed keeps its watch under its new
// name, so that is asked for too: the name is what counts.
constexpr std::uint32_t kFolderEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                        IN_MOVED_TO | IN_MOVE_SELF | IN_ONLYDIR;

void AddOnce(std::vector<std::filesystem::path>& paths, std::filesystem::path path) {
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(std::move(path));
}

// The name in `path` right below `above`, a folder it lies in.
std::string NameBelow(const std::filesystem::path& above, const std::filesystem::path& path) {
    return path.lexically_relative(above).begin()->string();
}

bool IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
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
    // Folders kept keep their watch as it is: events still to be read are
    // about that watch, and no event between is lost.
    std::map<std::filesystem::path, Folder> folders;
    for (auto& [path, names] : wanted) {
        const auto kept = m_folders.find(path);
        Folder folder = kept != m_folders.end() ? kept->second : Folder{};
        if (kept == m_folders.end() && !Place(path, folder)) continue;
        folder.names = std::move(names);
        folders.emplace(path, std::move(folder));
    }
    m_folders = std::move(folders);
    DropUnused();
    return WatchedFileCount();
}

bool FileChangeWatch::Place(const std::filesystem::path& path, Folder& folder) {
    // A folder made after its own watch failed and before the one above began
    // gave that watch no event: looked for again, each time from deeper down.
    std::ptrdiff_t reached = 0;
    for (;;) {
        std::filesystem::path at = path;
        int descriptor;
        while ((descriptor = ::inotify_add_watch(m_fd, at.c_str(), kFolderEvents)) < 0) {
            if ((errno != ENOENT && errno != ENOTDIR) || at == at.parent_path()) return false;
            at = at.parent_path();
        }
        m_descriptors.insert(descriptor);
        folder.descriptor = descriptor;
        folder.watched = at;
        const std::ptrdiff_t depth = std::distance(at.begin(), at.end());
        if (at == path || depth <= reached || !IsFolder(at / NameBelow(at, path))) return true;
        reached = depth;
    }
}

std::vector<std::filesystem::path> FileChangeWatch::TakeChanges() {
    Changes changed;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                // Folders may have gone or come among the events dropped.
                for (auto folder = m_folders.begin(); folder != m_folders.end();) {
                    for (const std::string& name : folder->second.names) AddOnce(changed, folder->first / name);
                    folder = Place(folder->first, folder->second) ? std::next(folder) : m_folders.erase(folder);
                }
            } else if ((event->mask & (IN_IGNORED | IN_MOVE_SELF)) != 0) {
                Lost(event->wd, changed);
            } else if (event->len != 0) {
                Arrived(event->wd, event->name, changed);
            }
        }
    }
    DropUnused();
    return changed;
}

void FileChangeWatch::Lost(int descriptor, Changes& changed) {
    // The kernel ends a watch itself when its folder goes; a folder renamed
    // still has its watch, which must not report for the old name.
    if (m_descriptors.erase(descriptor) == 0) return;
    ::inotify_rm_watch(m_fd, descriptor);
    for (auto folder = m_folders.begin(); folder != m_folders.end();) {
        const std::filesystem::path& path = folder->first;
        if (folder->second.descriptor != descriptor) {
            ++folder;
            continue;
        }
        if (folder->second.watched == path) {
            for (const std::string& name : folder->second.names) AddOnce(changed, path / name);
        }
        if (!Place(path, folder->second)) {
            folder = m_folders.erase(folder);
            continue;
        }
        ReportExisting(path, folder->second, changed);
        ++folder;
    }
}

void FileChangeWatch::Arrived(int descriptor, const std::string& name, Changes& changed) {
    for (auto folder = m_folders.begin(); folder != m_folders.end();) {
        const std::filesystem::path& path = folder->first;
        Folder& state = folder->second;
        if (state.descriptor != descriptor) {
            ++folder;
            continue;
        }
        if (state.watched == path) {
            if (state.names.contains(name)) AddOnce(changed, path / name);
        } else if (name == NameBelow(state.watched, path)) {
            // Part of the way back to the folder, or all of it.
            if (!Place(path, state)) {
                folder = m_folders.erase(folder);
                continue;
            }
            ReportExisting(path, state, changed);
        }
        ++folder;
    }
}

// A folder watched again may have come back with its files already in it.
void FileChangeWatch::ReportExisting(const std::filesystem::path& path, const Folder& folder, Changes& changed) const {
    if (folder.watched != path) return;
    for (const std::string& name : folder.names) {
        if (Exists(path / name)) AddOnce(changed, path / name);
    }
}

void FileChangeWatch::DropUnused() {
    std::set<int> used;
    for (const auto& [path, folder] : m_folders) used.insert(folder.descriptor);
    for (auto descriptor = m_descriptors.begin(); descriptor != m_descriptors.end();) {
        if (used.contains(*descriptor)) {
            ++descriptor;
            continue;
        }
        ::inotify_rm_watch(m_fd, *descriptor);
        descriptor = m_descriptors.erase(descriptor);
    }
}

std::size_t FileChangeWatch::WatchedFileCount() const {
    std::size_t count = 0;
    for (const auto& [path, folder] : m_folders) count += folder.names.size();
    return count;
}

}  // namespace platform
