/*
 * A background thread takes connections one at a time, reads a request's head, notes its first
 * line and writes the response. The constructor is listening before it starts that thread, so
 * Origin() can be used as soon as it returns. The files and the port are set before the thread
 * starts and are read without a lock; the request list grows while tests read it, so the mutex
 * guards it.
 */
#pragma once
// A web server of the test's own on 127.0.0.1 (a port the system picks):
// it answers GET of the files it was given, 404 for anything else, and
// keeps the first line of every request it got, so a test sees what a
// scene reached on the network.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LocalWebServer {
public:
    // `files`: path ("/part.x3d") to content.
    explicit LocalWebServer(std::map<std::string, std::string> files) : m_files(std::move(files)) {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero, which asks the system to pick one; getsockname below writes the
        // chosen port back into this address.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_socket, 16) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("the test's web server cannot listen on 127.0.0.1");
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LocalWebServer() {
        // Serve sees the flag after at most one 100 ms wait, or once the connection in hand is
        // answered. The socket is closed only after the join, so the thread never polls a closed
        // descriptor.
        m_stop = true;
        m_thread.join();
        ::close(m_socket);
    }
    LocalWebServer(const LocalWebServer&) = delete;
    LocalWebServer& operator=(const LocalWebServer&) = delete;

    // "http://127.0.0.1:PORT"
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // The request lines so far ("GET /part.x3d HTTP/1.1").
    std::vector<std::string> Requests() const {
        const std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    void Serve() {
        while (!m_stop) {
            pollfd waiting{m_socket, POLLIN, 0};
            // A timeout and an error both go back to the check of m_stop.
            if (::poll(&waiting, 1, 100) <= 0) continue;
            const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            Answer(connection);
            ::close(connection);
        }
    }

    void Answer(int connection) {
        std::string request;
        char block[2048];
        // The head may come in pieces, so reading goes on to its blank line. A client that closes,
        // or is silent for two seconds, is still noted and answered with what came.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd waiting{connection, POLLIN, 0};
            if (::poll(&waiting, 1, 2000) <= 0) break;
            const ssize_t count = ::read(connection, block, sizeof block);
            if (count <= 0) break;
            request.append(block, static_cast<std::size_t>(count));
        }
        const std::string line = request.substr(0, request.find("\r\n"));
        {
            // Noted before the answer is written, so a client that has its response is already in
            // Requests().
            const std::lock_guard lock(m_mutex);
            m_requests.push_back(line);
        }
        // In "GET /part.x3d HTTP/1.1" the path starts at 4 and the next space is at 13, giving
        // nine characters. With no space, npos + 1 wraps to 0 and the whole line is taken.
        const std::size_t pathStart = line.find(' ') + 1;
        const std::string path = line.substr(pathStart, line.find(' ', pathStart) - pathStart);
        const auto file = line.starts_with("GET ") ? m_files.find(path) : m_files.end();
        const std::string body = file != m_files.end() ? file->second : "not here";
        const std::string response = std::string(file != m_files.end() ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                                     "\r\nContent-Type: model/x3d+xml\r\nContent-Length: " +
                                     std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        // One write may take only part of the response.
        for (std::size_t sent = 0; sent < response.size();) {
            const ssize_t count = ::write(connection, response.data() + sent, response.size() - sent);
            if (count <= 0) break;
            sent += static_cast<std::size_t>(count);
        }
    }

    std::map<std::string, std::string> m_files;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

}  // namespace testing_support
