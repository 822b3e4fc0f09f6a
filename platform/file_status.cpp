/*
 * Relies on stat, which follows links, so a dangling link gives false.
 */
#include "file_status.h"

#include <sys/stat.h>

namespace platform {

bool GetFileStatus(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

}  // namespace platform
