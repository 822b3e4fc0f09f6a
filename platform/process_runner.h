#pragma once
// Starting a program and waiting for it, without a shell: the arguments reach
// the program exactly as given.

#include <chrono>
#include <string>
#include <vector>

namespace platform {

// Starts argv[0] (looked up on PATH when it holds no '/') in workingFolder (the
// caller's folder when empty) and waits for it to end, at most `bound`. On
// time-out the child keeps running on its own. True when the process started.
bool RunAndWaitProcess(const std::vector<std::string>& argv, const std::string& workingFolder,
                       std::chrono::milliseconds bound);

}  // namespace platform
