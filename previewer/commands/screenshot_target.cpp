#include "screenshot_target.h"

#include <sys/stat.h>

namespace pelorinpr {

std::string ScreenshotTargetRefusal(const std::string& out, const std::string& scenePath) {
    struct stat target {};
    // Nothing there (a link to nothing included): the write makes the file,
    // or says why it cannot.
    if (::stat(out.c_str(), &target) != 0) return {};
    struct stat scene {};
    if (::stat(scenePath.c_str(), &scene) == 0 && scene.st_dev == target.st_dev && scene.st_ino == target.st_ino) {
        return "cannot write " + out + ": it is the scene file";
    }
    if (!S_ISREG(target.st_mode)) return "cannot write " + out + ": not a regular file";
    return {};
}

}  // namespace pelorinpr
