/*
 * Gives both ends of a per-user command socket their common ground: where the sockets live, how
 * they are named and how a command is laid out in bytes. The folder comes first, since paths are
 * built inside it, and its type, owner and mode are checked on each request. A name can be turned
 * back into a process id, which lets the cleanup judge whether a socket's owner is gone before it
 * unlinks anything. Nothing is kept in memory between calls; the file system holds the state.
 */
#include "command_endpoint.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr std::array<unsigned char, 4> kMagic = {'W', 'M', 'C', '1'};

void PutLittleEndian(std::uint32_t value, unsigned char* out) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t GetLittleEndian(const unsigned char* in) {
    std::uint32_t value = 0;
    // The cast comes before the shift because a byte promotes to int, and a top byte of 0x80 or
    // more shifted by 24 would not fit in it.
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return value;
}

std::filesystem::path FolderLocation() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
        return std::filesystem::path(runtime) / "pelorin";
    }
    return "/tmp/pelorin-" + std::to_string(::geteuid());
}

constexpr std::string_view kStagingMark = ".new";

// The process of a final or a staging endpoint name for the tag.
std::optional<pid_t> ProcessOfAnyEndpointName(std::string_view name, std::uint32_t tag) {
    if (!name.starts_with('.')) return ProcessOfEndpointName(name, tag);
    const std::size_t mark = name.rfind(kStagingMark);
    if (mark == std::string_view::npos) return std::nullopt;
    const std::string_view serial = name.substr(mark + kStagingMark.size());
    if (serial.empty() || serial.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    // For tag 7, ".7.1234.new0" has the mark at index 7, so six characters from index 1 give
    // "7.1234" and process 1234. For ".new0" the mark is at 0 and the count wraps to the whole
    // rest, "new0", which fails the tag prefix.
    return ProcessOfEndpointName(name.substr(1, mark - 1), tag);
}

// True only when the connection is refused outright. A path that does not fit, a missing socket or
// another error counts as possibly live, so the caller leaves the file alone.
bool NobodyAccepts(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
    // Not blocking: a live endpoint with a full queue answers EAGAIN.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // errno is read here, before close can change it.
    const bool refused = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
                         errno == ECONNREFUSED;
    ::close(fd);
    return refused;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

CommandMessage EncodeCommandMessage(CommandPair pair) {
    CommandMessage message{};
    std::memcpy(message.data(), kMagic.data(), kMagic.size());
    PutLittleEndian(pair.wParam, message.data() + 4);
    // The cast keeps the bit pattern, so -1 travels as FF FF FF FF and decoding restores it.
    PutLittleEndian(static_cast<std::uint32_t>(pair.lParam), message.data() + 8);
    return message;
}

std::optional<CommandPair> DecodeCommandMessage(const CommandMessage& message) {
    if (std::memcmp(message.data(), kMagic.data(), kMagic.size()) != 0) return std::nullopt;
    return CommandPair{GetLittleEndian(message.data() + 4), static_cast<std::int32_t>(GetLittleEndian(message.data() + 8))};
}

std::optional<std::filesystem::path> CommandEndpointFolder(bool create, std::string& error) {
    std::filesystem::path folder = FolderLocation();
    if (create && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create " + folder.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    // lstat does not follow links, so even a link to a proper folder fails the directory test
    // below.
    if (::lstat(folder.c_str(), &st) != 0) {
        if (!create && errno == ENOENT) return std::nullopt;
        error = folder.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Another user could otherwise plant the folder in /tmp and watch or
    // replace our endpoints.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        error = folder.string() + " is not a private folder of this user";
        return std::nullopt;
    }
    return folder;
}

std::filesystem::path CommandEndpointPath(const std::filesystem::path& folder, std::uint32_t tag, pid_t pid) {
    return folder / (std::to_string(tag) + "." + std::to_string(pid));
}

std::optional<pid_t> ProcessOfEndpointName(std::string_view name, std::uint32_t tag) {
    const std::string prefix = std::to_string(tag) + ".";
    if (!name.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    pid_t pid = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // from_chars takes a minus sign and stops at the first non-digit, so "-5" and "12x" get this
    // far and are turned down here. Zero or a negative id must not pass, as kill would take it for
    // a process group.
    if (failure != std::errc{} || end != digits.data() + digits.size() || digits.empty() || pid <= 0) return std::nullopt;
    return pid;
}

std::string StagingEndpointName(std::string_view endpointName, unsigned serial) {
    return "." + std::string(endpointName) + std::string(kStagingMark) + std::to_string(serial);
}

void RemoveStaleCommandEndpoints(const std::filesystem::path& folder, std::uint32_t tag) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        const std::filesystem::path& path = entry.path();
        const auto pid = ProcessOfAnyEndpointName(path.filename().string(), tag);
        // Remembered from before the process and connect checks, so that the comparison ahead of
        // unlink notices a file put there since.
        struct stat before {};
        if (!pid || ::lstat(path.c_str(), &before) != 0 || !S_ISSOCK(before.st_mode) || before.st_uid != ::geteuid()) {
            continue;
        }
        // A running process of that id may be making its endpoint there and
        // not listen yet.
        if (::kill(*pid, 0) == 0 || errno != ESRCH || !NobodyAccepts(path)) continue;
        // A live endpoint may have been renamed into place meanwhile.
        struct stat after {};
        if (::lstat(path.c_str(), &after) == 0 && SameFile(before, after)) ::unlink(path.c_str());
    }
}

}  // namespace platform
