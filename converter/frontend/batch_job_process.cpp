#include "batch_job_process.h"

#include "single_file_mode.h"

#include "platform/message_box.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace brasswing {
namespace {

// The job's messages without the program's name: the batch puts the file in front.
class PlainStderrSink : public platform::MessageSink {
public:
    void Show(const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
};

[[noreturn]] void RunInChild(const std::string& path, int output, pid_t batch) {
    // A batch that is stopped takes its jobs with it: none goes on writing
    // files after the batch has ended.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != batch) ::_exit(kExitFailed);
    if (::dup2(output, STDOUT_FILENO) < 0 || ::dup2(output, STDERR_FILENO) < 0) ::_exit(kExitFailed);
    ::close(output);
    PlainStderrSink sink;
    platform::SetMessageSink(&sink);
    const int status = RunSingleFileMode(path);
    std::fflush(nullptr);
    // Only the job's own work: no exit handlers or destructors of the batch's state.
    ::_exit(status);
}

std::string ReadFromStart(int fd) {
    std::string text;
    char buffer[8192];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    return text;
}

}  // namespace

CBatchJobProcess::~CBatchJobProcess() {
    if (m_output >= 0) ::close(m_output);
}

CBatchJobProcess::CBatchJobProcess(CBatchJobProcess&& other) noexcept
    : m_path(std::move(other.m_path)), m_pid(other.m_pid), m_output(other.m_output) {
    other.m_pid = -1;
    other.m_output = -1;
}

bool CBatchJobProcess::Start(const std::string& path) {
    m_path = path;
    // A file in memory, not a pipe: nothing has to read it while the job
    // runs, and a process the compiler leaves behind cannot hold it open.
    m_output = ::memfd_create("brasswing-job", MFD_CLOEXEC);
    if (m_output < 0) return false;
    std::fflush(nullptr);
    const pid_t batch = ::getpid();
    m_pid = ::fork();
    if (m_pid == 0) RunInChild(path, m_output, batch);
    return m_pid > 0;
}

bool CBatchJobProcess::Finish(int waitStatus, std::string& output) {
    output = ReadFromStart(m_output);
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus) == kExitConverted;
    if (WIFSIGNALED(waitStatus)) {
        output += std::string("the conversion was ended by signal ") + std::to_string(WTERMSIG(waitStatus)) + " (" +
                  ::strsignal(WTERMSIG(waitStatus)) + ")\n";
    }
    return false;
}

}  // namespace brasswing
