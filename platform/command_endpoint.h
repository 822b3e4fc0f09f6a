#pragma once
// A per-user local endpoint through which another program hands a window a
// command, a (wParam, lParam) pair. Endpoints live as Unix sockets in one
// private folder of the user; each is named after the window tag and the
// owning process, so senders find them by the tag.

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct CommandPair {
    std::uint32_t wParam = 0;
    std::int32_t lParam = 0;
    friend bool operator==(const CommandPair&, const CommandPair&) = default;
};

// A message on the wire: the magic "WMC1", then wParam and lParam as 32-bit
// little-endian numbers, as the original 32-bit program received them.
inline constexpr std::size_t kCommandMessageSize = 12;
using CommandMessage = std::array<unsigned char, kCommandMessageSize>;

CommandMessage EncodeCommandMessage(CommandPair pair);
// Empty when the magic is wrong.
std::optional<CommandPair> DecodeCommandMessage(const CommandMessage& message);

// The byte a server writes to a connection it accepts, before any message is
// read: a sender that gets end-of-file instead knows it was refused.
inline constexpr unsigned char kCommandGreeting = 0x06;

// $XDG_RUNTIME_DIR/pelorin when XDG_RUNTIME_DIR is an absolute path, else
// /tmp/pelorin-UID. It is used only when it is a real folder (not a link)
// owned by this user that nobody else may enter; `create` makes it (0700)
// when it is missing. Empty with a reason in `error` otherwise; empty with no
// reason when it is missing and not to be created.
std::optional<std::filesystem::path> CommandEndpointFolder(bool create, std::string& error);

// "TAG.PID" inside the folder.
std::filesystem::path CommandEndpointPath(const std::filesystem::path& folder, std::uint32_t tag, pid_t pid);
// The process id of an endpoint name made by CommandEndpointPath for this tag.
std::optional<pid_t> ProcessOfEndpointName(std::string_view name, std::uint32_t tag);
// ".NAME.newSERIAL": where the endpoint NAME is made before it takes its name.
std::string StagingEndpointName(std::string_view endpointName, unsigned serial);

// Removes from the folder what processes that ended left of their endpoints
// for the tag: sockets of this user under our own names, final or staging,
// that nobody accepts on and whose process is gone. A crash or a kill leaves
// them, and they would pile up.
void RemoveStaleCommandEndpoints(const std::filesystem::path& folder, std::uint32_t tag);

}  // namespace platform
