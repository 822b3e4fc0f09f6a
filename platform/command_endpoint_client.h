#pragma once
// The sending side of a command endpoint: finding the endpoints of this user's
// windows by their tag and handing one of them commands.

#include "command_endpoint.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct CommandEndpointEntry {
    pid_t pid = 0;
    std::filesystem::path path;
};

// The endpoints present for the tag, by process id; none when the folder is
// missing. Empty with a reason in `error` when the folder is not safe to use.
std::vector<CommandEndpointEntry> FindCommandEndpoints(std::uint32_t tag, std::string& error);

enum class SendOutcome {
    Delivered,   // accepted and written; the window handles it in its own time
    NotRunning,  // nobody listens there (the process ended without removing it)
    Refused,     // the endpoint closed the connection without accepting it
    Failed,      // any other error, or no answer within the bound
};

// Connects, waits at most `bound` for the endpoint to accept and writes the pairs.
SendOutcome SendCommands(const std::filesystem::path& endpoint, std::span<const CommandPair> pairs,
                         std::chrono::milliseconds bound);

}  // namespace platform
