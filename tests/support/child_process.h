/*
 * Starts a program through posix_spawnp and collects its result for a test. The constructor builds
 * the environment and argument lists, sends standard output and error to files in a private
 * temporary folder and keeps the process id. Running and Wait both go through Poll, which reaps
 * the child and stores the status that the destructor checks later. RunProgram chains these steps
 * for a program that should simply run to its end.
 */
#pragma once
// Starting the real programs from end-to-end tests: no shell, the test's
// environment with some variables replaced, output kept in files.

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

// Variables to set (a value) or to remove (no value) for a child.
using Environment = std::map<std::string, std::optional<std::string>>;

class ChildProcess {
public:
    // `extraFd`, when given, is handed to the child as its descriptor 3.
    ChildProcess(const std::vector<std::string>& argv, const Environment& changes, int extraFd = -1)
        : m_out(m_dir / "out"), m_err(m_dir / "err") {
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string variable = *entry;
            // The name is the text before the first '=', so HOME=/x is looked up as HOME; skipping
            // it here keeps a replaced variable from appearing twice.
            if (!changes.contains(variable.substr(0, variable.find('=')))) variables.push_back(variable);
        }
        for (const auto& [name, value] : changes) {
            if (value) variables.push_back(name + "=" + *value);
        }
        std::vector<char*> envp;
        // These pointers lead into the strings of `variables`, so that vector must stay unchanged
        // until the spawn call returns.
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::vector<std::string> arguments = argv;
        std::vector<char*> args;
        for (std::string& argument : arguments) args.push_back(argument.data());
        args.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
        if (::posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            // Keeps Poll and the destructor from acting on a process that never started.
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() {
        // A stored status means the child was already reaped and its id may belong to another
        // process, so no signal is sent.
        if (m_pid > 0 && !m_status) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    bool Running() { return m_pid > 0 && !Poll(); }
    // The exit status (128 + signal when killed), or none within the bound.
    std::optional<int> Wait(std::chrono::milliseconds bound = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + bound;
        // Polling comes before the clock check, so even a zero bound looks at the child once.
        while (!Poll() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_status;
    }
    void Signal(int signal) { ::kill(m_pid, signal); }
    std::string Out() const { return ReadFile(m_out); }
    std::string Err() const { return ReadFile(m_err); }

private:
    bool Poll() {
        // A child can be reaped only once, so later calls answer from the stored status.
        if (m_status) return true;
        int status = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
        // Exit code 3 gives 3; death by SIGKILL, signal 9, gives 137.
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

    TempDir m_dir;
    std::string m_out;
    std::string m_err;
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

struct Finished {
    int status;
    std::string out;
    std::string err;
};

// Runs a program to its end; status -1 when it did not end within the bound.
inline Finished RunProgram(const std::vector<std::string>& argv, const Environment& changes = {}) {
    ChildProcess child(argv, changes);
    const auto status = child.Wait();
    return {status.value_or(-1), child.Out(), child.Err()};
}

}  // namespace testing_support
