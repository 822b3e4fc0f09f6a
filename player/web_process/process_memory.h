#pragma once
// What the system says of another process: whether it is one of this
// process's own web processes, and how much memory it holds resident.

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace player {

// Whether `pid` is a WebKit web process started by this process: a process
// that reports a number as its own is believed only when it is one.
bool IsOwnWebProcess(pid_t pid);

// The process's resident memory in bytes; nothing once it is gone.
std::optional<std::uint64_t> ResidentBytes(pid_t pid);

}  // namespace player
