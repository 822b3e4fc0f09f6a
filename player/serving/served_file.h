#pragma once
// What the scheme serves for a URL. The URL names a file by text; the file
// is opened following links, and served only when the file really opened
// lies below the real folder of its root: a link inside the scene's folder
// leads nowhere outside it, and a scene whose folder is itself reached
// through a link is served from where it lies. The check is made on the
// open file, so a link changed between the check and the read changes
// nothing. The scene's files are also refused when they declare XML
// entities.

#include "scheme_files.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace player {

// An open file descriptor, closed when it goes unless handed over.
class OpenFile {
public:
    explicit OpenFile(int fd) : m_fd(fd) {}
    OpenFile(OpenFile&& other) noexcept : m_fd(other.Release()) {}
    OpenFile& operator=(OpenFile&&) = delete;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile();

    int Get() const { return m_fd; }
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

struct ServedFile {
    OpenFile file;
    std::filesystem::path real;  // where it lies, links resolved
    std::uint64_t size;
};

struct ServeAnswer {
    std::optional<ServedFile> served;
    // When nothing is served: an HTTP status and why, for the author to read.
    int status = 0;
    std::string refusal;
};

// Why a file is refused by where it lies: above the scene's folder (a
// climb with "..", a link leading out), or not among the player's files.
inline constexpr std::string_view kOutsideSceneFolder =
    "outside the scene's folder (the previewer serves only the scene's folder)";
inline constexpr std::string_view kNotAPlayerFile = "not one of the player's files";

ServeAnswer OpenServed(std::string_view url, const ServedRoots& roots);

}  // namespace player
