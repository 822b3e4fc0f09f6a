/*
 * Opens first and inspects the descriptor afterwards, so the type check concerns the very file
 * that later reads will use.
 */
#include "regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace player {

int OpenRegularFile(const std::filesystem::path& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat status {};
    // A failed fstat is reported as kNotRegularFile too, not by its errno.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        why = kNotRegularFile;
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace player
