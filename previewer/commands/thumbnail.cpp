#include "thumbnail.h"

#include "command_line.h"
#include "picture_scale.h"
#include "png_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

namespace pelorinpr {

namespace fs = std::filesystem;

std::string ThumbnailSceneRefusal(const std::string& scenePath) {
    std::error_code error;
    const std::uintmax_t bytes = fs::file_size(scenePath, error);
    // A scene that cannot be read fails as the load tells it.
    if (error || bytes <= kThumbnailLargestScene) return {};
    return "no thumbnail of " + scenePath + ": it is larger than the 100 MB (" +
           std::to_string(kThumbnailLargestScene) + " bytes) a thumbnail reads";
}

std::string FitThumbnail(const std::string& path, int size) {
    const auto fail = [&path](const std::string& why) {
        std::remove(path.c_str());
        return "no thumbnail: " + why;
    };
    std::string error;
    const std::optional<Picture> taken = ReadPng(path, error);
    if (!taken) return fail("cannot read the picture taken: " + error);
    if (std::max(taken->width, taken->height) <= size) return {};
    // Written beside the picture and renamed over it: a file manager never
    // finds half a picture.
    std::string smaller = (fs::path(path).parent_path() / ".pelorinpr-thumbnail-XXXXXX").string();
    const int fd = ::mkstemp(smaller.data());
    if (fd < 0) return fail("cannot write beside " + path);
    // Readable as any picture the program writes, not only by its owner.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    error = WritePng(smaller, ScaledToFit(*taken, size));
    if (error.empty() && std::rename(smaller.c_str(), path.c_str()) != 0) error = std::strerror(errno);
    if (!error.empty()) {
        std::remove(smaller.c_str());
        return fail("cannot write " + path + ": " + error);
    }
    return {};
}

}  // namespace pelorinpr
