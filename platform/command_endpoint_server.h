#pragma once
// The receiving side of a command endpoint. It does no waiting of its own: the
// owner watches WaitableFd() in its event loop and calls Service() when the
// descriptor is readable, so every command is handled on the owner's thread.

#include "command_endpoint.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class CommandEndpointServer {
public:
    using Handler = std::function<void(CommandPair)>;

    // Listens at CommandEndpointPath(folder, tag, getpid()), replacing a file
    // left there by a process that died. Null with a reason in `error`.
    static std::unique_ptr<CommandEndpointServer> Open(std::uint32_t tag, std::string& error);
    // Stops listening and removes the endpoint, unless another has taken its name.
    ~CommandEndpointServer();
    CommandEndpointServer(const CommandEndpointServer&) = delete;
    CommandEndpointServer& operator=(const CommandEndpointServer&) = delete;

    // Readable whenever Service() has work.
    int WaitableFd() const { return m_epollFd; }
    // Accepts waiting connections of this user (others are closed unread),
    // reads what arrived and then hands every complete message, in order, to
    // the handler. A connection whose message has the wrong magic is closed;
    // bytes short of a whole message at end-of-file are dropped.
    void Service(const Handler& handler);

    const std::filesystem::path& Path() const { return m_path; }

private:
    CommandEndpointServer(int listenFd, int epollFd, std::filesystem::path path, dev_t device, ino_t inode);
    void AcceptWaiting();
    void ReadConnection(int fd, std::vector<CommandPair>& pairs);
    void Close(int fd);

    int m_listenFd;
    int m_epollFd;
    std::filesystem::path m_path;
    dev_t m_device;
    ino_t m_inode;
    // Bytes of a message not yet complete, per open connection.
    std::map<int, std::vector<unsigned char>> m_pending;
};

}  // namespace platform
