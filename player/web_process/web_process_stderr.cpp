#include "web_process_stderr.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace player {
namespace {

// How LLVM, inside Mesa's software rasteriser, says it gives up.
constexpr std::string_view kDriverFailurePrefix = "LLVM ERROR: ";
constexpr std::size_t kLongestDriverLine = 1024;

void WriteAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

}  // namespace

WebProcessStderr& WebProcessStderr::Instance() {
    // Never destroyed: web processes write to the pipe until they end, and
    // the passing thread must outlive every write of this process too.
    static auto* instance = new WebProcessStderr;
    return *instance;
}

WebProcessStderr::WebProcessStderr() {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    m_terminal = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    // Standard error itself is inherited by the web processes: not close-on-exec.
    if (m_terminal < 0 || ::dup2(pipeEnds[1], STDERR_FILENO) < 0) {
        if (m_terminal >= 0) ::close(m_terminal);
        m_terminal = -1;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return;
    }
    ::close(pipeEnds[1]);
    m_read = pipeEnds[0];
    ::fcntl(m_read, F_SETFL, ::fcntl(m_read, F_GETFL) | O_NONBLOCK);
    m_passer = std::thread([this] { Pass(); });
    m_passer.detach();
    std::atexit(&WebProcessStderr::DrainAtExit);
}

void WebProcessStderr::Pass() {
    for (;;) {
        pollfd waiting{m_read, POLLIN, 0};
        if (::poll(&waiting, 1, -1) < 0 && errno != EINTR) return;
        const std::lock_guard lock(m_mutex);
        if (!MoveWaiting()) return;
    }
}

bool WebProcessStderr::MoveWaiting() {
    char block[4096];
    for (;;) {
        const ssize_t count = ::read(m_read, block, sizeof block);
        if (count > 0) {
            const std::string passed = Scan(block, static_cast<std::size_t>(count));
            WriteAll(m_terminal, passed.data(), passed.size());
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

std::string WebProcessStderr::Scan(const char* bytes, std::size_t count) {
    std::string passed;
    for (std::size_t i = 0; i < count; ++i) {
        const char byte = bytes[i];
        if (!m_holding) {
            passed += byte;
            m_holding = byte == '\n';
            continue;
        }
        if (byte == '\n') {
            EndHeldLine(passed);
            continue;
        }
        m_heldLine += byte;
        if (!CouldBeDriverFailure(m_heldLine)) {
            passed += std::exchange(m_heldLine, {});
            m_holding = false;
        }
    }
    return passed;
}

bool WebProcessStderr::CouldBeDriverFailure(std::string_view line) {
    // A line longer than any driver's message is not one.
    return line.size() <= kLongestDriverLine &&
           (line.starts_with(kDriverFailurePrefix) || kDriverFailurePrefix.starts_with(line));
}

void WebProcessStderr::EndHeldLine(std::string& passed) {
    std::string line = std::exchange(m_heldLine, {});
    if (!line.starts_with(kDriverFailurePrefix)) {
        passed += line + '\n';
        return;
    }
    // Not said by the player: the terminal has it as the driver wrote it.
    if (m_driverFailure) passed += *m_driverFailure + '\n';
    m_driverFailure = std::move(line);
}

std::optional<std::string> WebProcessStderr::TakeDriverFailure() {
    if (m_read < 0) return std::nullopt;
    const std::lock_guard lock(m_mutex);
    MoveWaiting();
    return std::exchange(m_driverFailure, std::nullopt);
}

// What this process wrote last, its closing message included, reaches the
// terminal before the process ends; its later writes go there directly.
void WebProcessStderr::DrainAtExit() {
    WebProcessStderr& pass = Instance();
    const std::lock_guard lock(pass.m_mutex);
    ::dup2(pass.m_terminal, STDERR_FILENO);
    pass.MoveWaiting();
    std::string held;
    if (pass.m_driverFailure) held = *std::exchange(pass.m_driverFailure, std::nullopt) + '\n';
    held += std::exchange(pass.m_heldLine, {});
    WriteAll(pass.m_terminal, held.data(), held.size());
}

}  // namespace player
