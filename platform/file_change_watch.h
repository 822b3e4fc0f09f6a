#pragma once
// Changes to a set of files, reported by the kernel (inotify). The folders
// holding the files are watched, not the files: an editor that writes a new
// file and renames it over the old one, or deletes and re-creates it, gives
// the name a new inode, and a watch on the old inode would go with it.
// Exporters delete the whole folder and make it again, or rename a finished
// one into its place; the kernel then ends the folder's watch, so the nearest
// folder above that still exists stands in until the folder is back.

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
    // the working folder. A file whose folder is missing is waited for. A
    // file whose folder cannot be watched otherwise (no access, no watches
    // left) is left out. Gives the number of files watched.
    std::size_t Watch(const std::vector<std::filesystem::path>& files);
    // Readable while changes wait to be taken; reading it never blocks.
    int WaitableFd() const { return m_fd; }
    // The watched files written, created, renamed or deleted since the last
    // call, each once, in the order first seen; the files of a folder that
    // went, and those that came back with it. Every watched file when the
    // kernel had to drop events.
    std::vector<std::filesystem::path> TakeChanges();

    std::size_t WatchedFileCount() const;
    // Kernel watches held: a folder's own, or that of the folder standing in for it.
    std::size_t WatchedFolderCount() const { return m_descriptors.size(); }

private:
    struct Folder {
        std::set<std::string> names;  // of the watched files in it
        int descriptor = -1;
        std::filesystem::path watched;  // the folder itself, or the one standing in for it
    };
    using Changes = std::vector<std::filesystem::path>;

    explicit FileChangeWatch(int fd) : m_fd(fd) {}
    // Watches `path`, or the nearest existing folder above it; false when neither can be.
    bool Place(const std::filesystem::path& path, Folder& folder);
    // `descriptor` no longer watches the folder it was given for.
    void Lost(int descriptor, Changes& changed);
    void Arrived(int descriptor, const std::string& name, Changes& changed);
    void ReportExisting(const std::filesystem::path& path, const Folder& folder, Changes& changed) const;
    void DropUnused();

    int m_fd;
    std::map<std::filesystem::path, Folder> m_folders;  // by the path of the folder the files are in
    std::set<int> m_descriptors;
};

}  // namespace platform
