#pragma once

#include "platform/command_endpoint_server.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A command endpoint served on a thread of its own, recording the pairs it
// receives, so a sender on the test's thread can wait for its answer.
class ServedEndpoint {
public:
    explicit ServedEndpoint(std::uint32_t tag) {
        std::string error;
        m_server = platform::CommandEndpointServer::Open(tag, error);
        if (!m_server) {
            ADD_FAILURE() << error;
            return;
        }
        m_thread = std::thread([this] { Serve(); });
    }
    ~ServedEndpoint() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }

    platform::CommandEndpointServer& Server() { return *m_server; }
    std::vector<platform::CommandPair> Received() {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    // Waits, within a generous bound, until `count` pairs arrived.
    std::vector<platform::CommandPair> WaitForPairs(std::size_t count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Received().size() < count && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return Received();
    }

private:
    void Serve() {
        while (!m_stop) {
            pollfd waiting{m_server->WaitableFd(), POLLIN, 0};
            if (::poll(&waiting, 1, 10) > 0) {
                m_server->Service();
                while (const auto pair = m_server->TakeCommand()) {
                    std::lock_guard lock(m_mutex);
                    m_received.push_back(*pair);
                }
            }
        }
    }

    std::unique_ptr<platform::CommandEndpointServer> m_server;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<platform::CommandPair> m_received;
};

}  // namespace testing_support
