#pragma once

#include <chrono>
#include <cstddef>
#include <string>

using Deadline = std::chrono::steady_clock::time_point;

// Owns one file descriptor.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    int Release();

private:
    int m_fd = -1;
};

// Connects to a stream socket at PATH. On failure the result is invalid and
// errno tells why (ENOENT: no socket, ECONNREFUSED: nobody listens).
UniqueFd ConnectUnix(const std::string& path);

// True when the peer of a connected socket runs as this process's user.
bool PeerIsSameUser(int fd);

bool SendAll(int fd, const void* data, std::size_t size);

enum class ReadResult { Ok, Closed, TimedOut };

// Reads exactly SIZE bytes unless the peer closes first or the deadline passes.
ReadResult ReadExactly(int fd, void* data, std::size_t size, Deadline deadline);
