#pragma once
// The receiving side of a command endpoint. It does no waiting of its own: the
// owner watches WaitableFd() in its event loop, calls Service() when the
// descriptor is readable and takes the queued commands when it is ready for
// them, so every command is handled on the owner's thread.

#include "command_endpoint.h"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Senders are other local programs, not all of them well-behaved: these bounds
// keep one that floods, stalls or crowds the endpoint from costing the owner
// memory or time, while the others still get through.
inline constexpr std::size_t kMaxEndpointConnections = 32;
inline constexpr std::size_t kMaxQueuedCommandsPerConnection = 16;
inline constexpr std::size_t kMaxQueuedCommands = kMaxEndpointConnections * kMaxQueuedCommandsPerConnection;
// A connection that sends nothing for this long, while the endpoint would
// read it, is closed.
inline constexpr std::chrono::milliseconds kEndpointSilenceLimit{3000};
// How long the endpoint stops accepting after accepting failed, as when the
// process is out of file descriptors.
inline constexpr std::chrono::milliseconds kEndpointAcceptPause{250};

class CommandEndpointServer {
public:
    // Listens at CommandEndpointPath(folder, tag, getpid()), replacing a file
    // left there by a process that died, after removing the endpoints that
    // other dead processes left. Null with a reason in `error`.
    static std::unique_ptr<CommandEndpointServer> Open(std::uint32_t tag, std::string& error);
    // Stops listening and removes the endpoint, unless another has taken its name.
    ~CommandEndpointServer();
    CommandEndpointServer(const CommandEndpointServer&) = delete;
    CommandEndpointServer& operator=(const CommandEndpointServer&) = delete;

    // Readable whenever Service() has work.
    int WaitableFd() const { return m_epollFd; }
    // Accepts waiting connections of this user (others are closed unread; past
    // kMaxEndpointConnections the one silent longest goes), reads what arrived
    // and queues every complete message in order, and closes the connections
    // silent past kEndpointSilenceLimit. A connection whose message has the
    // wrong magic is closed; bytes short of a whole message at end-of-file are
    // dropped. A connection with kMaxQueuedCommandsPerConnection commands
    // queued, or any while kMaxQueuedCommands are, is not read until commands
    // are taken: its sender waits, and WaitableFd() does not stay readable for it.
    void Service();
    // The oldest queued command, if any.
    std::optional<CommandPair> TakeCommand();
    std::size_t QueuedCommands() const { return m_queue.size(); }

    const std::filesystem::path& Path() const { return m_path; }

private:
    using Clock = std::chrono::steady_clock;
    struct Connection {
        std::uint64_t serial = 0;  // tells this connection from a later one given the same descriptor
        std::vector<unsigned char> partial;
        std::size_t queued = 0;
        Clock::time_point heardAt;
        bool watched = false;
    };
    struct QueuedCommand {
        int fd = -1;
        std::uint64_t serial = 0;
        CommandPair pair;
    };

    CommandEndpointServer(int listenFd, int epollFd, int timerFd, std::filesystem::path path, dev_t device,
                          ino_t inode);
    void AcceptWaiting(Clock::time_point now);
    void ReadConnection(int fd, Clock::time_point now);
    void CloseSilentConnections(Clock::time_point now);
    void CloseLongestSilent(int spared);
    void Close(int fd);
    bool WantsToRead(const Connection& connection) const;
    // Brings the watched descriptors and the timer in line with the state.
    void Rearm(Clock::time_point now);
    bool Watch(int fd, bool watch);

    int m_listenFd;
    int m_epollFd;
    int m_timerFd;
    std::filesystem::path m_path;
    dev_t m_device;
    ino_t m_inode;
    std::map<int, Connection> m_connections;
    std::uint64_t m_nextSerial = 0;
    std::deque<QueuedCommand> m_queue;
    bool m_listenWatched = true;
    std::optional<Clock::time_point> m_acceptPausedUntil;
};

}  // namespace platform
