#pragma once

#include <string>
#include <vector>

#include "unix_socket.h"

struct CompileReply {
    enum class Outcome {
        Done,        // status, out and err are the compiler's
        NotStarted,  // the server went before taking the compile: another may
        Died,        // the server went during the compile
        TimedOut,    // the deadline passed; closing the connection ends the compile
        Refused,     // the server does not take these arguments; err says why
    };
    Outcome outcome = Outcome::NotStarted;
    int status = 0;
    std::string out;
    std::string err;
};

// Hands ARGS to the server on FD and waits for its reply until DEADLINE.
CompileReply RequestCompile(int fd, const std::vector<std::string>& args, Deadline deadline);
