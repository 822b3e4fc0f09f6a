#pragma once
// One file of a headless batch, converted in a child process of its own.
//
// A job reports through the process-wide message sink and decides its
// outcome from the process-wide message count; it also starts the compiler
// as a child, which inherits the job's standard output and error. In a
// process of its own, each job has its own sink, count and output, and what
// it and its compiler wrote is kept together until the job has ended.

#include <sys/types.h>

#include <string>

namespace brasswing {

class CBatchJobProcess {
public:
    CBatchJobProcess() = default;
    ~CBatchJobProcess();
    CBatchJobProcess(CBatchJobProcess&& other) noexcept;
    CBatchJobProcess& operator=(CBatchJobProcess&&) = delete;
    CBatchJobProcess(const CBatchJobProcess&) = delete;
    CBatchJobProcess& operator=(const CBatchJobProcess&) = delete;

    // Starts converting the scene file as single-file mode would; false
    // when no process could be made, with the reason in errno. The caller
    // must have no other threads: the child goes on without exec.
    bool Start(const std::string& path);

    pid_t Pid() const { return m_pid; }
    const std::string& Path() const { return m_path; }

    // Once the child has been reaped with this wait status: true when the
    // file converted; `output` gets everything the job and its compiler
    // wrote, or why the job ended without its own word.
    bool Finish(int waitStatus, std::string& output);

private:
    std::string m_path;
    pid_t m_pid = -1;
    int m_output = -1;
};

}  // namespace brasswing
