// Client of the per-user compile server, for the mxmlc front end:
//
//   mxmlc-warm BOUND_MS KEY SERVER_COMMAND... -- COMPILER_ARGS...
//
// Runs the compile in this user's server for KEY (one per installation and
// heap), starting the server with SERVER_COMMAND when none runs, and prints
// its standard output and error. Exit status: the compiler's; 75 when no
// server could take the compile (the caller runs the compiler itself); 1
// after printing why when the server ended during the compile or the compile
// ran past BOUND_MS milliseconds, which ends it; 4, the compiler's status for
// bad options, after printing why when the server refused COMPILER_ARGS (it
// takes a source file by absolute path and -target-player=VERSION only).
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "compile_request.h"
#include "private_folder.h"
#include "server_start.h"

namespace {

constexpr int kRunCold = 75;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kRefused = 4;
// A server that went before taking the compile (idle exit, a crash) is
// replaced once; after that the caller compiles cold.
constexpr int kAttempts = 2;

struct Invocation {
    long long boundMs = 0;
    std::string key;
    std::vector<std::string> serverCommand;
    std::vector<std::string> compilerArgs;
};

bool IsKey(const std::string& key) {
    return !key.empty() && key.size() <= 64 &&
           std::all_of(key.begin(), key.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; });
}

bool Parse(int argc, char** argv, Invocation& into) {
    if (argc < 5) return false;
    const std::string bound = argv[1];
    const auto parsed = std::from_chars(bound.data(), bound.data() + bound.size(), into.boundMs);
    if (parsed.ec != std::errc() || parsed.ptr != bound.data() + bound.size() || into.boundMs <= 0) return false;
    into.key = argv[2];
    if (!IsKey(into.key)) return false;
    int i = 3;
    for (; i < argc && std::string(argv[i]) != "--"; ++i) into.serverCommand.emplace_back(argv[i]);
    if (i == argc || into.serverCommand.empty() || into.serverCommand[0].front() != '/') return false;
    into.compilerArgs.assign(argv + i + 1, argv + argc);
    return true;
}

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

int Run(const Invocation& call) {
    const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(call.boundMs);
    const auto folder = PrivateRuntimeFolder();
    if (!folder) return kRunCold;
    const ServerPlace place{*folder + "/" + call.key + ".sock", *folder + "/" + call.key + ".lock",
                            *folder + "/" + call.key + ".log"};

    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const UniqueFd server = ConnectOrStartServer(place, call.serverCommand, deadline);
        if (!server.Valid()) return kRunCold;
        const CompileReply reply = RequestCompile(server.Get(), call.compilerArgs, deadline);
        switch (reply.outcome) {
            case CompileReply::Outcome::Done:
                WriteAll(STDOUT_FILENO, reply.out);
                WriteAll(STDERR_FILENO, reply.err);
                return reply.status >= 0 && reply.status <= 255 ? reply.status : kFailed;
            case CompileReply::Outcome::Died:
                std::fprintf(stderr, "mxmlc: the compile server ended during the compile\n");
                return kFailed;
            case CompileReply::Outcome::TimedOut:
                std::fprintf(stderr, "mxmlc: the compile took longer than %lld ms and was stopped\n", call.boundMs);
                return kFailed;
            case CompileReply::Outcome::Refused:
                std::fprintf(stderr, "mxmlc: the compile server refused the request: %s\n", reply.err.c_str());
                return kRefused;
            case CompileReply::Outcome::NotStarted:
                break;
        }
    }
    return kRunCold;
}

}  // namespace

int main(int argc, char** argv) {
    Invocation call;
    if (!Parse(argc, argv, call)) {
        std::fprintf(stderr, "usage: mxmlc-warm BOUND_MS KEY /SERVER_COMMAND... -- COMPILER_ARGS...\n");
        return kUsage;
    }
    return Run(call);
}
