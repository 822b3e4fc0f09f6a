/*
 * Wraps Unix stream sockets for the client: an owning descriptor, connecting, checking the peer,
 * and sending or reading exact amounts. Failures come back as values, with errno telling why a
 * connect failed.
 */
#include "unix_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

// Closes the descriptor held so far before taking the other's; the self-check keeps it from
// closing its own.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.Release();
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (m_fd >= 0) ::close(m_fd);
}

// The caller now owns the descriptor and must close it.
int UniqueFd::Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

UniqueFd ConnectUnix(const std::string& path) {
    sockaddr_un address{};
    // The terminating zero must fit too, so a path as long as the array is already refused.
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return UniqueFd();
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) return fd;
    while (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINTR) return UniqueFd();
    }
    return fd;
}

// A failed query counts as a different user.
bool PeerIsSameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

bool SendAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE that would
        // end the process.
        const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// May leave part of the data filled in when it does not return Ok. A size of 0 succeeds at once,
// even past the deadline.
ReadResult ReadExactly(int fd, void* data, std::size_t size, Deadline deadline) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        // Recomputed on every round, so a slow trickle of bytes cannot extend the deadline. Less
        // than a millisecond left truncates to 0 and counts as timed out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return ReadResult::TimedOut;
        pollfd entry{fd, POLLIN, 0};
        // The cap keeps the wait within an int; a longer one simply polls again.
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
        if (ready < 0 && errno != EINTR) return ReadResult::Closed;
        if (ready <= 0) continue;
        const ssize_t got = ::read(fd, bytes, size);
        if (got < 0 && errno == EINTR) continue;
        // Zero bytes means the peer closed before everything arrived.
        if (got <= 0) return ReadResult::Closed;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return ReadResult::Ok;
}
