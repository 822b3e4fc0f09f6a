#include "command_endpoint.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr std::array<unsigned char, 4> kMagic = {'W', 'M', 'C', '1'};

void PutLittleEndian(std::uint32_t value, unsigned char* out) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t GetLittleEndian(const unsigned char* in) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return value;
}

std::filesystem::path FolderLocation() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
        return std::filesystem::path(runtime) / "pelorin";
    }
    return "/tmp/pelorin-" + std::to_string(::geteuid());
}

}  // namespace

CommandMessage EncodeCommandMessage(CommandPair pair) {
    CommandMessage message{};
    std::memcpy(message.data(), kMagic.data(), kMagic.size());
    PutLittleEndian(pair.wParam, message.data() + 4);
    PutLittleEndian(static_cast<std::uint32_t>(pair.lParam), message.data() + 8);
    return message;
}

std::optional<CommandPair> DecodeCommandMessage(const CommandMessage& message) {
    if (std::memcmp(message.data(), kMagic.data(), kMagic.size()) != 0) return std::nullopt;
    return CommandPair{GetLittleEndian(message.data() + 4), static_cast<std::int32_t>(GetLittleEndian(message.data() + 8))};
}

std::optional<std::filesystem::path> CommandEndpointFolder(bool create, std::string& error) {
    std::filesystem::path folder = FolderLocation();
    if (create && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create " + folder.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        if (!create && errno == ENOENT) return std::nullopt;
        error = folder.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Another user could otherwise plant the folder in /tmp and watch or
    // replace our endpoints.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        error = folder.string() + " is not a private folder of this user";
        return std::nullopt;
    }
    return folder;
}

std::filesystem::path CommandEndpointPath(const std::filesystem::path& folder, std::uint32_t tag, pid_t pid) {
    return folder / (std::to_string(tag) + "." + std::to_string(pid));
}

std::optional<pid_t> ProcessOfEndpointName(std::string_view name, std::uint32_t tag) {
    const std::string prefix = std::to_string(tag) + ".";
    if (!name.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    pid_t pid = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (failure != std::errc{} || end != digits.data() + digits.size() || digits.empty() || pid <= 0) return std::nullopt;
    return pid;
}

}  // namespace platform
