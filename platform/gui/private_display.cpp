#include "private_display.h"

#include "platform/write_all.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kExecFailed = 127;
constexpr std::chrono::milliseconds kEndBound{2000};

constexpr std::string_view kFolderPrefix = "pelorin-display-";

// Removes the folders of runs that ended without removing theirs (killed):
// a run holds a lock on its folder for as long as it lives, which the
// system lets go however the run ends. A folder not locked and not empty
// is left over; an empty one may be a run's that has not locked it yet.
void SweepLeftFolders(const std::string& base) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(base, error)) {
        if (!entry.path().filename().string().starts_with(kFolderPrefix)) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && status.st_uid == ::getuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            !fs::is_empty(entry.path(), error)) {
            fs::remove_all(entry.path(), error);
        }
        ::close(fd);
    }
}

// The folder for this run's authority files, readable by this user alone,
// and locked through `lock` until the run ends.
std::string MakeFolder(int& lock, std::string& error) {
    std::string base = "/tmp";
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] == '/' && ::access(value, W_OK | X_OK) == 0) {
            base = value;
            break;
        }
    }
    SweepLeftFolders(base);
    std::string folder = base + "/" + std::string(kFolderPrefix) + "XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        error = "cannot make a folder for the display's cookie in " + base + ": " + std::strerror(errno);
        return {};
    }
    lock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        error = "cannot lock the folder for the display's cookie " + folder + ": " + std::strerror(errno);
        if (lock >= 0) ::close(lock);
        ::rmdir(folder.c_str());
        return {};
    }
    return folder;
}

void AppendCounted(std::string& entry, std::string_view bytes) {
    entry.push_back(static_cast<char>((bytes.size() >> 8) & 0xff));
    entry.push_back(static_cast<char>(bytes.size() & 0xff));
    entry.append(bytes);
}

// One entry of an X authority file for any host: the cookie for the display
// `number` (any display when empty).
std::string AuthorityEntry(std::string_view number, std::string_view cookie) {
    std::string entry("\xff\xff", 2);  // FamilyWild
    AppendCounted(entry, "");
    AppendCounted(entry, number);
    AppendCounted(entry, "MIT-MAGIC-COOKIE-1");
    AppendCounted(entry, cookie);
    return entry;
}

bool WriteFile(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes);
    return ::close(fd) == 0 && written;
}

// What the server said last before it gave up, from its log.
std::string LastWords(const std::string& log) {
    std::ifstream in(log);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        if (line.starts_with("(EE) ")) line.erase(0, 5);
        if (!line.empty() && line.find_first_not_of(' ') != std::string::npos) last = line;
    }
    return last;
}

constexpr int kServerEnded = -1;
constexpr int kServerLate = -2;

// The display number the server writes to `fd` once it accepts clients;
// kServerEnded when it closed `fd` first (it ended), kServerLate when `bound`
// passed first.
int ReadDisplayNumber(int fd, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::string text;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return kServerLate;
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return ready == 0 ? kServerLate : kServerEnded;
        char buffer[32];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return kServerEnded;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.find('\n') != std::string::npos) break;
    }
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && number >= 0 && number < 65536 ? static_cast<int>(number) : kServerEnded;
}

// Waits for the child to end, at most `bound`; true when it did.
bool Reap(pid_t pid, std::chrono::milliseconds bound, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // Reaped elsewhere (a toolkit waiting for any child): gone as well.
        if (done == pid || (done < 0 && errno != EINTR)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void Stop(pid_t pid) {
    int status = 0;
    ::kill(pid, SIGTERM);
    if (Reap(pid, kEndBound, status)) return;
    ::kill(pid, SIGKILL);
    Reap(pid, kEndBound, status);
}

}  // namespace

std::unique_ptr<PrivateDisplay> PrivateDisplay::Start(int width, int height, std::chrono::milliseconds bound,
                                                      std::string& error) {
    std::string cookie(16, '\0');
    if (::getrandom(cookie.data(), cookie.size(), 0) != static_cast<ssize_t>(cookie.size())) {
        error = "no random bytes for the display's cookie";
        return nullptr;
    }
    int lock = -1;
    const std::string folder = MakeFolder(lock, error);
    if (folder.empty()) return nullptr;
    const auto fail = [&](std::string why) {
        error = std::move(why);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        ::close(lock);
        return nullptr;
    };
    const std::string serverAuthority = folder + "/server";
    const std::string log = folder + "/server.log";
    if (!WriteFile(serverAuthority, AuthorityEntry("", cookie))) return fail("cannot write the display's cookie");

    int numberPipe[2];
    if (::pipe2(numberPipe, O_CLOEXEC) != 0) return fail(std::string("no pipe: ") + std::strerror(errno));
    const std::string numberFd = std::to_string(numberPipe[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> arguments = {"Xvfb",   "-displayfd", numberFd, "-auth",  serverAuthority,
                                          "-nolisten", "tcp",     "-noreset", "-screen", "0", screen};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();

    const pid_t server = ::fork();
    if (server < 0) {
        ::close(numberPipe[0]);
        ::close(numberPipe[1]);
        return fail(std::string("cannot start Xvfb: ") + std::strerror(errno));
    }
    if (server == 0) {
        // Ends with the program, however the program ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(kExecFailed);
        ::fcntl(numberPipe[1], F_SETFD, 0);
        const int quiet = ::open("/dev/null", O_RDWR);
        const int talk = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (quiet >= 0) {
            ::dup2(quiet, STDIN_FILENO);
            ::dup2(quiet, STDOUT_FILENO);
        }
        if (talk >= 0) ::dup2(talk, STDERR_FILENO);
        // Out of the terminal's process group: a Ctrl+C ends the program,
        // whose end ends the server after the program let go of it.
        ::setpgid(0, 0);
        ::execvp(argv[0], argv.data());
        ::_exit(kExecFailed);
    }
    ::close(numberPipe[1]);
    const int number = ReadDisplayNumber(numberPipe[0], bound);
    ::close(numberPipe[0]);
    if (number == kServerLate) {
        Stop(server);
        return fail("Xvfb, the virtual display, did not start within " + std::to_string(bound.count() / 1000) + " s");
    }
    if (number == kServerEnded) {
        // Its descriptor closes a moment before it can be reaped.
        int status = 0;
        if (!Reap(server, kEndBound, status)) Stop(server);
        if (WIFEXITED(status) && WEXITSTATUS(status) == kExecFailed) {
            return fail("cannot start Xvfb, the virtual display (Debian package xvfb): not found");
        }
        const std::string said = LastWords(log);
        return fail("Xvfb, the virtual display, ended at its start" + (said.empty() ? "" : ": " + said));
    }
    const std::string name = ":" + std::to_string(number);
    if (!WriteFile(folder + "/Xauthority", AuthorityEntry(std::to_string(number), cookie))) {
        Stop(server);
        return fail("cannot write the display's cookie");
    }
    return std::unique_ptr<PrivateDisplay>(new PrivateDisplay(folder, lock, server, name));
}

PrivateDisplay::PrivateDisplay(std::string folder, int folderLock, pid_t server, std::string name)
    : m_folder(std::move(folder)), m_folderLock(folderLock), m_server(server), m_name(std::move(name)) {}

PrivateDisplay::~PrivateDisplay() {
    Stop(m_server);
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
    ::close(m_folderLock);
}

void PrivateDisplay::Export() const {
    ::setenv("DISPLAY", m_name.c_str(), 1);
    ::setenv("XAUTHORITY", (m_folder + "/Xauthority").c_str(), 1);
}

}  // namespace platform
