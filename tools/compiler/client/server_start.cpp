/*
 * Connects to the user's compile server, starting one when nobody listens. The first attempt needs
 * no lock; after a miss, the caller takes the lock file, tries again, and then clears the old
 * socket and forks the server. The lock is held until the function returns, so others wait while
 * the new server comes up.
 */
#include "server_start.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace {

// A JVM loading the compiler takes about a second; a loaded machine may take many.
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kRetryPause = std::chrono::milliseconds(20);

// EPERM marks another user's server, so the caller gives up instead of treating the socket as
// stale.
UniqueFd ConnectToOwnServer(const std::string& socket) {
    UniqueFd fd = ConnectUnix(socket);
    if (fd.Valid() && !PeerIsSameUser(fd.Get())) {
        errno = EPERM;
        return UniqueFd();
    }
    return fd;
}

// Polls without blocking, because a blocking flock could not observe the deadline.
bool LockUntil(int fd, Deadline deadline) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kRetryPause);
    }
}

// Call with the start lock held, or a socket just made by another starter could be removed.
// Anything that is not a socket stays.
void RemoveStaleSocket(const std::string& socket) {
    struct stat status {};
    if (::lstat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) ::unlink(socket.c_str());
}

// The server gets a session of its own and none of our descriptors: an
// inherited pipe would keep the caller's reader waiting until the server ends.
pid_t SpawnDetached(const std::vector<std::string>& command, const std::string& log) {
    // The parent returns here with the child's pid, or -1 when fork failed; the rest runs in the
    // child.
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, 0600);
    // The child leaves by _exit, so it does not run the parent's exit handlers or flush its copied
    // buffers.
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(127);
    ::close_range(3, ~0U, 0);
    ::setsid();
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    // execv needs a null pointer after the last argument.
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

UniqueFd AwaitServer(pid_t server, const std::string& socket, Deadline deadline) {
    for (;;) {
        UniqueFd fd = ConnectToOwnServer(socket);
        if (fd.Valid()) return fd;
        int status = 0;
        // Nonzero means the child has ended or cannot be waited for, so further polling is
        // pointless.
        if (::waitpid(server, &status, WNOHANG) != 0) return UniqueFd();
        if (std::chrono::steady_clock::now() >= deadline) return UniqueFd();
        std::this_thread::sleep_for(kRetryPause);
    }
}

}  // namespace

UniqueFd ConnectOrStartServer(const ServerPlace& place, const std::vector<std::string>& command, Deadline deadline) {
    UniqueFd fd = ConnectToOwnServer(place.socket);
    // ENOENT and ECONNREFUSED mean that nobody listens; any other error is returned without
    // starting a server.
    if (fd.Valid() || (errno != ENOENT && errno != ECONNREFUSED)) return fd;

    UniqueFd lock(::open(place.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.Valid() || !LockUntil(lock.Get(), deadline)) return UniqueFd();
    // Whoever held the lock before us may have started it meanwhile.
    fd = ConnectToOwnServer(place.socket);
    if (fd.Valid() || (errno != ENOENT && errno != ECONNREFUSED)) return fd;

    RemoveStaleSocket(place.socket);
    std::vector<std::string> argv = command;
    argv.push_back(place.socket);
    const pid_t server = SpawnDetached(argv, place.log);
    if (server < 0) return UniqueFd();
    // Whichever comes first ends the wait: with 5 minutes left for the compile, start-up still
    // gets 60 seconds.
    return AwaitServer(server, place.socket, std::min(deadline, std::chrono::steady_clock::now() + kStartLimit));
}
