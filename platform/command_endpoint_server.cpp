#include "command_endpoint_server.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

std::string Describe(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

bool IsSameUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && length == sizeof credentials &&
           credentials.uid == ::geteuid();
}

}  // namespace

std::unique_ptr<CommandEndpointServer> CommandEndpointServer::Open(std::uint32_t tag, std::string& error) {
    const auto folder = CommandEndpointFolder(true, error);
    if (!folder) return nullptr;
    const std::filesystem::path path = CommandEndpointPath(*folder, tag, ::getpid());
    // Bound and listening under a private name first, then renamed into place:
    // whatever answers at the final name is always ready, and a file left by a
    // crashed process of the same id is replaced in one step.
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path staging =
        *folder / ("." + path.filename().string() + ".new" + std::to_string(serial++));
    sockaddr_un address{};
    if (!FillAddress(staging, address, error)) return nullptr;

    const int listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd < 0) {
        error = Describe("socket for", path);
        return nullptr;
    }
    ::unlink(staging.c_str());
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
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listenFd;
    if (epollFd < 0 || ::epoll_ctl(epollFd, EPOLL_CTL_ADD, listenFd, &event) != 0) {
        error = Describe("cannot watch", path);
        if (epollFd >= 0) ::close(epollFd);
        ::unlink(path.c_str());
        ::close(listenFd);
        return nullptr;
    }
    return std::unique_ptr<CommandEndpointServer>(
        new CommandEndpointServer(listenFd, epollFd, path, st.st_dev, st.st_ino));
}

CommandEndpointServer::CommandEndpointServer(int listenFd, int epollFd, std::filesystem::path path, dev_t device,
                                             ino_t inode)
    : m_listenFd(listenFd), m_epollFd(epollFd), m_path(std::move(path)), m_device(device), m_inode(inode) {}

CommandEndpointServer::~CommandEndpointServer() {
    for (const auto& [fd, bytes] : m_pending) ::close(fd);
    ::close(m_epollFd);
    ::close(m_listenFd);
    struct stat st {};
    if (::lstat(m_path.c_str(), &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode) ::unlink(m_path.c_str());
}

void CommandEndpointServer::Service(const Handler& handler) {
    // One round per call, one read per connection: a sender that never stops
    // cannot hold the owner's thread, and the descriptor stays readable.
    epoll_event events[kEventsPerRound];
    int ready = 0;
    do {
        ready = ::epoll_wait(m_epollFd, events, kEventsPerRound, 0);
    } while (ready < 0 && errno == EINTR);
    std::vector<CommandPair> pairs;
    for (int i = 0; i < ready; ++i) {
        if (events[i].data.fd == m_listenFd) {
            AcceptWaiting();
        } else {
            ReadConnection(events[i].data.fd, pairs);
        }
    }
    // The handler may end the owner, so nothing of this object is touched now.
    for (const CommandPair& pair : pairs) handler(pair);
}

void CommandEndpointServer::AcceptWaiting() {
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        if (!IsSameUser(fd) || ::send(fd, &kCommandGreeting, 1, MSG_NOSIGNAL) != 1 ||
            ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &event) != 0) {
            ::close(fd);
            continue;
        }
        m_pending[fd];
    }
}

void CommandEndpointServer::ReadConnection(int fd, std::vector<CommandPair>& pairs) {
    unsigned char block[4096];
    ssize_t n = 0;
    do {
        n = ::read(fd, block, sizeof block);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {
        Close(fd);
        return;
    }
    std::vector<unsigned char>& bytes = m_pending[fd];
    bytes.insert(bytes.end(), block, block + n);
    std::size_t used = 0;
    for (; bytes.size() - used >= kCommandMessageSize; used += kCommandMessageSize) {
        CommandMessage message;
        std::memcpy(message.data(), bytes.data() + used, kCommandMessageSize);
        const auto pair = DecodeCommandMessage(message);
        if (!pair) {
            // Once one message is not ours, where the next begins is unknown.
            Close(fd);
            return;
        }
        pairs.push_back(*pair);
    }
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(used));
}

void CommandEndpointServer::Close(int fd) {
    ::epoll_ctl(m_epollFd, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    m_pending.erase(fd);
}

}  // namespace platform
