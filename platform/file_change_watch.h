#pragma once
// Changes to a set of files, reported by the kernel (inotify). The folders
// holding the files are watched, not the files: an editor that writes a new
// file and renames it over the old one, or deletes and re-creates it, gives
// the name a new inode, and a watch on the old inode would go with it.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

class FileChangeWatch {
public:
    // Null with the reason in `error` when the kernel gives no watch.
    static std::unique_ptr<FileChangeWatch> Open(std::string& error);
    ~FileChangeWatch();
    FileChangeWatch(const FileChangeWatch&) = delete;
    FileChangeWatch& operator=(const FileChangeWatch&) = delete;

    // From now on exactly these files are watched; relative paths count from
    // the working folder. A file whose folder cannot be watched (missing, or
    // no watches left) is left out. Gives the number of files watched.
    std::size_t Watch(const std::vector<std::filesystem::path>& files);
    // Readable while changes wait to be taken; reading it never blocks.
    int WaitableFd() const { return m_fd; }
    // The watched files written, created, renamed or deleted since the last
    // call, each once, in the order first seen. Every watched file when the
    // kernel had to drop events.
    std::vector<std::filesystem::path> TakeChanges();

    std::size_t WatchedFileCount() const;
    std::size_t WatchedFolderCount() const { return m_folders.size(); }

private:
    explicit FileChangeWatch(int fd) : m_fd(fd) {}
    void Forget(int descriptor);

    struct Folder {
        std::filesystem::path path;
        std::set<std::string> names;  // of the watched files in it
    };

    int m_fd;
    std::map<int, Folder> m_folders;  // by watch descriptor
};

}  // namespace platform
