/*
 * Turns a URL into an open descriptor, or into a status and a reason. RootOfUrl and FileForUrl
 * first judge the URL as text; once the file is open, its size, place and content are asked of the
 * descriptor and not of the name. Refused answers 404, or 403 for a scene file turned down for its
 * entities.
 */
#include "served_file.h"

#include "entity_check.h"
#include "regular_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace player {
namespace {

constexpr int kNotFound = 404;
constexpr int kForbidden = 403;

ServeAnswer Refused(std::string why, int status = kNotFound) { return {std::nullopt, status, std::move(why)}; }

// Where the open file really lies, as the system found it.
std::optional<std::filesystem::path> RealPathOf(const OpenFile& file) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(file.Get()), error);
    if (error) return std::nullopt;
    return real;
}

}  // namespace

OpenFile::~OpenFile() {
    // A moved-from OpenFile holds -1, so only the last owner closes the descriptor.
    if (m_fd >= 0) ::close(m_fd);
}

ServeAnswer OpenServed(std::string_view url, const ServedRoots& roots) {
    const std::optional<ServedRoot> root = RootOfUrl(url);
    // The scene's author reads the reason beside the url as the scene wrote
    // it: the player's own addresses would mean nothing there.
    const std::string notServed(root == ServedRoot::Page || root == ServedRoot::Xite ? kNotAPlayerFile
                                                                                      : kOutsideSceneFolder);
    const std::optional<std::filesystem::path> file = FileForUrl(url, roots);
    if (!root || !file) return Refused(notServed);

    std::string why;
    // From here on each early return closes the file through this object.
    OpenFile opened(OpenRegularFile(*file, why));
    if (opened.Get() < 0) return Refused(file->string() + ": " + why);
    struct stat status {};
    if (::fstat(opened.Get(), &status) != 0) return Refused(file->string() + ": " + std::strerror(errno));

    std::error_code error;
    // The descriptor's path has its links resolved, so the root's must be too: with root /a
    // linking to /b, the file reads /b/x, which is not under /a.
    const std::filesystem::path realRoot = std::filesystem::canonical(RootPath(roots, *root), error);
    const std::optional<std::filesystem::path> real = RealPathOf(opened);
    if (error || !real || !LiesUnder(*real, realRoot)) return Refused(notServed);

    if (*root == ServedRoot::Scene) {
        if (std::optional<std::string> refusal = EntityRefusalOfFile(opened.Get())) {
            return Refused(file->string() + ": " + *refusal, kForbidden);
        }
    }
    return {ServedFile{std::move(opened), *real, static_cast<std::uint64_t>(status.st_size)}, 0, {}};
}

}  // namespace player
