/*
 * Runs its checks in order, type, size, opening, then the entity scan, and returns the first
 * reason found, so an empty result means all of them passed.
 */
#include "scene_file_check.h"

#include "entity_check.h"
#include "regular_file.h"

#include <system_error>
#include <unistd.h>

namespace player {

std::string WhySceneFileIsUnreadable(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) return error.message();
    if (std::filesystem::is_directory(status)) return "It is a folder, not a scene file.";
    if (!std::filesystem::is_regular_file(status)) return "It is not a regular file.";
    // If the size cannot be had, `error` is set and the open below is left to decide.
    if (std::filesystem::file_size(path, error) == 0 && !error) return "The file is empty.";
    std::string why;
    const int fd = OpenRegularFile(path, why);
    if (fd < 0) return why;
    std::string refusal = EntityRefusalOfFile(fd).value_or("");
    ::close(fd);
    return refusal;
}

}  // namespace player
