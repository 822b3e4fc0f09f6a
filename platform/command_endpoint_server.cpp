/*
 * Accepts connections from the same user's programs, reassembles their bytes into commands and
 * queues these until the owner takes them. One epoll descriptor stands for the listener, the
 * connections and a timer, so the owner has a single thing to wait on. Servicing and taking a
 * queued command both end by rearming, which decides from the queue and the clock which
 * descriptors are watched and when the timer fires next. The connection map, the queue and the
 * accept pause are shared without locks, so the calls must not overlap.
 */
#include "command_endpoint_server.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

constexpr int kListenBacklog = 16;
constexpr int kEventsPerRound = 16;

bool FillAddress(const std::filesystem::path& path, sockaddr_un& address, std::string& error) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof address.sun_path) {
        error = path.string() + ": path too long for a local socket";
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
    return true;
}

// Reads errno, so it must run before cleanup calls such as close or unlink can overwrite it.
std::string Describe(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

bool IsSameUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && length == sizeof credentials &&
           credentials.uid == ::geteuid();
}

bool AddToEpoll(int epollFd, int fd) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    return ::epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event) == 0;
}

// Gives an absolute time for the timer, which relies on steady_clock and CLOCK_MONOTONIC counting
// from the same start. 2.5 s gives {2, 500000000}.
timespec MonotonicTime(std::chrono::steady_clock::time_point at) {
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    timespec time{static_cast<time_t>(seconds.count()), static_cast<long>((since - seconds).count())};
    // All zero would disarm the timer instead of firing it at once.
    if (time.tv_sec <= 0 && time.tv_nsec <= 0) time = {0, 1};
    return time;
}

}  // namespace

std::unique_ptr<CommandEndpointServer> CommandEndpointServer::Open(std::uint32_t tag, std::string& error) {
    const auto folder = CommandEndpointFolder(true, error);
    if (!folder) return nullptr;
    RemoveStaleCommandEndpoints(*folder, tag);
    const std::filesystem::path path = CommandEndpointPath(*folder, tag, ::getpid());
    // Bound and listening under a private name first, then renamed into place:
    // whatever answers at the final name is always ready, and a file left by a
    // crashed process of the same id is replaced in one step.
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path staging = *folder / StagingEndpointName(path.filename().string(), serial++);
    sockaddr_un address{};
    if (!FillAddress(staging, address, error)) return nullptr;

    const int listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd < 0) {
        error = Describe("socket for", path);
        return nullptr;
    }
    ::unlink(staging.c_str());
    // The inode is noted before the rename, which keeps it, so it still identifies this endpoint
    // under its final name. From the rename on senders can connect, and the backlog holds them
    // until Service runs.
    struct stat st {};
    if (::bind(listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd, kListenBacklog) != 0 || ::lstat(staging.c_str(), &st) != 0 ||
        ::rename(staging.c_str(), path.c_str()) != 0) {
        error = Describe("cannot listen at", path);
        ::unlink(staging.c_str());
        ::close(listenFd);
        return nullptr;
    }
    const int epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    const int timerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (epollFd < 0 || timerFd < 0 || !AddToEpoll(epollFd, listenFd) || !AddToEpoll(epollFd, timerFd)) {
        error = Describe("cannot watch", path);
        if (epollFd >= 0) ::close(epollFd);
        if (timerFd >= 0) ::close(timerFd);
        ::unlink(path.c_str());
        ::close(listenFd);
        return nullptr;
    }
    return std::unique_ptr<CommandEndpointServer>(
        new CommandEndpointServer(listenFd, epollFd, timerFd, path, st.st_dev, st.st_ino));
}

CommandEndpointServer::CommandEndpointServer(int listenFd, int epollFd, int timerFd, std::filesystem::path path,
                                             dev_t device, ino_t inode)
    : m_listenFd(listenFd),
      m_epollFd(epollFd),
      m_timerFd(timerFd),
      m_path(std::move(path)),
      m_device(device),
      m_inode(inode) {}

CommandEndpointServer::~CommandEndpointServer() {
    for (const auto& [fd, connection] : m_connections) ::close(fd);
    ::close(m_timerFd);
    ::close(m_epollFd);
    ::close(m_listenFd);
    struct stat st {};
    // A later endpoint may have been renamed over this name; its inode differs and its file must
    // stay.
    if (::lstat(m_path.c_str(), &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode) ::unlink(m_path.c_str());
}

void CommandEndpointServer::Service() {
    // One round per call, one read per connection: a sender that never stops
    // cannot hold the owner's thread, and the descriptor stays readable.
    epoll_event events[kEventsPerRound];
    int ready = 0;
    do {
        ready = ::epoll_wait(m_epollFd, events, kEventsPerRound, 0);
    } while (ready < 0 && errno == EINTR);
    const Clock::time_point now = Clock::now();
    for (int i = 0; i < ready; ++i) {
        // A connection closed earlier in this round may still have an event here. ReadConnection
        // then finds no entry, or a newcomer given the same descriptor number, for which an extra
        // read does no harm because it does not block.
        const int fd = events[i].data.fd;
        if (fd == m_listenFd) {
            AcceptWaiting(now);
        } else if (fd != m_timerFd) {
            ReadConnection(fd, now);
        }
    }
    // Read, or the timer would keep the descriptor readable; Rearm sets it anew.
    std::uint64_t expirations = 0;
    [[maybe_unused]] const ssize_t timerRead = ::read(m_timerFd, &expirations, sizeof expirations);
    // Comes after the reads, so that a connection whose bytes were read in this round counts as
    // heard.
    CloseSilentConnections(now);
    if (m_acceptPausedUntil && *m_acceptPausedUntil <= now) m_acceptPausedUntil.reset();
    Rearm(now);
}

std::optional<CommandPair> CommandEndpointServer::TakeCommand() {
    if (m_queue.empty()) return std::nullopt;
    const QueuedCommand taken = m_queue.front();
    m_queue.pop_front();
    // The sender may have gone and its descriptor number been given to a newer connection. Without
    // the serial check the newcomer's count could be lowered from zero and wrap.
    if (const auto it = m_connections.find(taken.fd); it != m_connections.end() && it->second.serial == taken.serial) {
        --it->second.queued;
    }
    // The slot just freed may let a full connection be read again.
    Rearm(Clock::now());
    return taken.pair;
}

void CommandEndpointServer::AcceptWaiting(Clock::time_point now) {
    for (int i = 0; i < kListenBacklog; ++i) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            // The connection still waits, so the listener stays readable:
            // accepting again at once would spin. Out of descriptors, one of
            // ours is given up for the next try.
            if (errno == EMFILE || errno == ENFILE) CloseLongestSilent(-1);
            m_acceptPausedUntil = now + kEndpointAcceptPause;
            return;
        }
        // Closing without the greeting is what tells a sender it was refused.
        if (!IsSameUser(fd) || ::send(fd, &kCommandGreeting, 1, MSG_NOSIGNAL) != 1) {
            ::close(fd);
            continue;
        }
        // Starts unwatched; the Rearm at the end of Service adds it to epoll, which then also
        // reports bytes that came before.
        m_connections[fd] = Connection{m_nextSerial++, {}, 0, now, false};
        if (m_connections.size() > kMaxEndpointConnections) CloseLongestSilent(fd);
    }
}

void CommandEndpointServer::ReadConnection(int fd, Clock::time_point now) {
    const auto it = m_connections.find(fd);
    if (it == m_connections.end() || !WantsToRead(it->second)) return;
    Connection& connection = it->second;
    // Never more than the queue has room for, so nothing read is dropped.
    const std::size_t room =
        std::min(kMaxQueuedCommandsPerConnection - connection.queued, kMaxQueuedCommands - m_queue.size());
    unsigned char block[kMaxQueuedCommandsPerConnection * kCommandMessageSize];
    ssize_t n = 0;
    do {
        // WantsToRead held, so room is at least 1, and partial is shorter than one message: the
        // size asked for is not zero, which would look like end-of-file. With 14 commands queued
        // from this connection, 5 bytes kept and space in the whole queue, room is 2 and at most 2
        // * 12 - 5 = 19 bytes are read.
        n = ::read(fd, block, room * kCommandMessageSize - connection.partial.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {
        // Commands already queued from it stay and are still handed out.
        Close(fd);
        return;
    }
    connection.heardAt = now;
    std::vector<unsigned char>& bytes = connection.partial;
    bytes.insert(bytes.end(), block, block + n);
    std::size_t used = 0;
    for (; bytes.size() - used >= kCommandMessageSize; used += kCommandMessageSize) {
        CommandMessage message;
        std::memcpy(message.data(), bytes.data() + used, kCommandMessageSize);
        const auto pair = DecodeCommandMessage(message);
        if (!pair) {
            // Once one message is not ours, where the next begins is unknown.
            Close(fd);
            // Close erased the entry, so connection and bytes must not be touched any more.
            // Messages ahead of the bad one stay queued.
            return;
        }
        m_queue.push_back({fd, connection.serial, *pair});
        ++connection.queued;
    }
    // Of 30 bytes, 24 made two messages and 6 stay for the next read.
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(used));
}

void CommandEndpointServer::CloseSilentConnections(Clock::time_point now) {
    std::vector<int> silent;
    for (const auto& [fd, connection] : m_connections) {
        // An unwatched connection is quiet because the endpoint is not reading it, so its silence
        // is not held against it.
        if (connection.watched && connection.heardAt + kEndpointSilenceLimit <= now) silent.push_back(fd);
    }
    for (const int fd : silent) Close(fd);
}

// Descriptors are not negative, so passing -1 spares none. Unwatched connections are considered
// too, so a sender held back by a full queue can be the one to go.
void CommandEndpointServer::CloseLongestSilent(int spared) {
    auto longest = m_connections.end();
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->first != spared && (longest == m_connections.end() || it->second.heardAt < longest->second.heardAt)) {
            longest = it;
        }
    }
    if (longest != m_connections.end()) Close(longest->first);
}

// The descriptor must be in the map, as the lookup is not checked. The caller must not be walking
// the map, since the entry is erased.
void CommandEndpointServer::Close(int fd) {
    const auto it = m_connections.find(fd);
    if (it->second.watched) ::epoll_ctl(m_epollFd, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    m_connections.erase(it);
}

bool CommandEndpointServer::WantsToRead(const Connection& connection) const {
    // The total can reach 512 while each open connection is below its own 16, since commands of
    // closed connections stay queued.
    return connection.queued < kMaxQueuedCommandsPerConnection && m_queue.size() < kMaxQueuedCommands;
}

// Has to follow changes to the queue, the connections or the pause. epoll is touched only where
// the wanted state differs, since adding a descriptor it already holds fails.
void CommandEndpointServer::Rearm(Clock::time_point now) {
    const bool listen = !m_acceptPausedUntil;
    if (listen != m_listenWatched) {
        m_listenWatched = Watch(m_listenFd, listen);
        // The timer set below brings Service back after the pause to try the listener again.
        if (listen && !m_listenWatched) m_acceptPausedUntil = now + kEndpointAcceptPause;
    }
    std::optional<Clock::time_point> next = m_acceptPausedUntil;
    std::vector<int> unwatchable;
    for (auto& [fd, connection] : m_connections) {
        const bool watch = WantsToRead(connection);
        if (watch != connection.watched) {
            if (Watch(fd, watch) != watch) {
                unwatchable.push_back(fd);
                continue;
            }
            connection.watched = watch;
            // Silence counts only while the sender could be heard.
            connection.heardAt = now;
        }
        if (watch && (!next || connection.heardAt + kEndpointSilenceLimit < *next)) {
            // The earliest deadline wins: a connection heard at 10 s is due at 13 s, but an accept
            // pause ending at 10.25 s comes first.
            next = connection.heardAt + kEndpointSilenceLimit;
        }
    }
    // Without a watch such a connection would be neither read nor timed out. Closing waits until
    // the loop over the map is done.
    for (const int fd : unwatchable) Close(fd);
    // Stays all zero when there is no deadline, which disarms the timer.
    itimerspec timer{};
    if (next) timer.it_value = MonotonicTime(*next);
    ::timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME, &timer, nullptr);
}

// Whether the descriptor is watched afterwards.
bool CommandEndpointServer::Watch(int fd, bool watch) {
    if (watch) return AddToEpoll(m_epollFd, fd);
    ::epoll_ctl(m_epollFd, EPOLL_CTL_DEL, fd, nullptr);
    return false;
}

}  // namespace platform
