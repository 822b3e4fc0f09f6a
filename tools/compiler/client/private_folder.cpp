/*
 * Chooses and creates the per-user folder, then judges what is really on disk.
 */
#include "private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool IsPrivateFolder(const std::string& path) {
    struct stat status {};
    // lstat does not follow a symbolic link, so a link to a folder is refused.
    if (::lstat(path.c_str(), &status) != 0) return false;
    // The mask includes the sticky and set-id bits: 01700 fails too.
    return S_ISDIR(status.st_mode) && status.st_uid == ::getuid() && (status.st_mode & 07777) == 0700;
}

}  // namespace

std::optional<std::string> PrivateRuntimeFolder() {
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        folder = std::string(runtime) + "/mxmlc";
    } else {
        folder = "/tmp/mxmlc-" + std::to_string(::getuid());
    }
    // An existing path passes here and is checked next.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    if (!IsPrivateFolder(folder)) return std::nullopt;
    return folder;
}
