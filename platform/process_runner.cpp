/*
 * Starts a program with posix_spawnp and waits for it up to a time limit. The wait uses a pidfd
 * and poll where it can get one, and otherwise asks waitpid every 5 ms. The exit status is dropped
 * both ways, so the caller learns only whether the program was started.
 */
#include "process_runner.h"

#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace platform {
namespace {

// False means only that no pidfd could be had, so the caller falls back to polling; a time-out
// returns true.
bool WaitWithPidfd(pid_t pid, std::chrono::milliseconds bound) {
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{pidfd, POLLIN, 0};
        // Held between 0 and 2^30 ms (about 12 days) to fit poll's int; with a longer bound the
        // loop simply polls again.
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<long long>(0, std::min<long long>(left.count(), 1 << 30))));
        if (ready < 0 && errno == EINTR) continue;
        if (ready > 0) {
            int status = 0;
            // Collects the ended child, which would otherwise stay behind as a zombie.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        if (ready != 0 || left.count() <= 0) break;
    }
    ::close(pidfd);
    return true;
}

// Kernels without pidfd: poll the child's state.
void WaitByPolling(pid_t pid, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

bool RunAndWaitProcess(const std::vector<std::string>& argv, const std::string& workingFolder,
                       std::chrono::milliseconds bound) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Changes the folder in the child only; the caller's stays as it is.
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = 0;
    const int result = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) return false;

    if (!WaitWithPidfd(pid, bound)) WaitByPolling(pid, bound);
    return true;
}

}  // namespace platform
