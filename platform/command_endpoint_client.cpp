/*
 * Finds the sockets present for a tag and writes commands to a chosen one. The lookup goes by file
 * name and type alone, so an entry may have no listener; that shows only when a send connects. A
 * send runs in a fixed order on its own connection: connect, wait for the server's greeting byte,
 * then write the encoded pairs.
 */
#include "command_endpoint_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

class SocketFd {
public:
    SocketFd() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~SocketFd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    SocketFd(const SocketFd&) = delete;
    SocketFd& operator=(const SocketFd&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Loops because one send may take only part of the data. MSG_NOSIGNAL turns a peer that has closed
// into an error here instead of a SIGPIPE, which by default would end the process.
bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool IsSocket(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

std::vector<CommandEndpointEntry> FindCommandEndpoints(std::uint32_t tag, std::string& error) {
    std::vector<CommandEndpointEntry> found;
    const auto folder = CommandEndpointFolder(false, error);
    if (!folder) return found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, ignored)) {
        // Staging names begin with a dot and so fail the tag prefix: a socket still being set up
        // is not listed.
        const auto pid = ProcessOfEndpointName(entry.path().filename().string(), tag);
        if (pid && IsSocket(entry.path())) found.push_back({*pid, entry.path()});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
    return found;
}

SendOutcome SendCommands(const std::filesystem::path& endpoint, std::span<const CommandPair> pairs,
                         std::chrono::milliseconds bound) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (endpoint.native().size() >= sizeof address.sun_path) return SendOutcome::Failed;
    std::memcpy(address.sun_path, endpoint.c_str(), endpoint.native().size() + 1);

    SocketFd socket;
    if (socket.Get() < 0) return SendOutcome::Failed;
    // Bounds the connect too: it waits while a hung endpoint's queue is full.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(bound);
    // A bound of 1500 ms becomes 1 s and 500000 us. A bound of zero would mean no time limit to
    // this socket option.
    const timeval limit{static_cast<time_t>(seconds.count()),
                        static_cast<suseconds_t>(std::chrono::microseconds(bound - seconds).count())};
    if (::setsockopt(socket.Get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0) return SendOutcome::Failed;
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return errno == ECONNREFUSED || errno == ENOENT ? SendOutcome::NotRunning : SendOutcome::Failed;
    }
    pollfd waiting{socket.Get(), POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&waiting, 1, static_cast<int>(bound.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return SendOutcome::Failed;
    unsigned char greeting = 0;
    const ssize_t n = ::recv(socket.Get(), &greeting, 1, 0);
    // The server closes a connection it turns down without the greeting, which shows here as
    // end-of-file or a reset.
    if (n == 0 || (n < 0 && errno == ECONNRESET)) return SendOutcome::Refused;
    if (n != 1 || greeting != kCommandGreeting) return SendOutcome::Failed;
    for (const CommandPair& pair : pairs) {
        const CommandMessage message = EncodeCommandMessage(pair);
        // Failing partway does not take back the pairs already sent; the server may still queue
        // them.
        if (!WriteAll(socket.Get(), message.data(), message.size())) return SendOutcome::Failed;
    }
    return SendOutcome::Delivered;
}

}  // namespace platform
