/*
 * Settles the limit in megabytes: a usable value from the settings hive wins, otherwise a share of
 * physical memory held within bounds. The overload without arguments gathers both inputs and
 * leaves the decision to the other, which asks nothing of the system.
 */
#include "memory_limit.h"

#include "platform/settings_hive.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <unistd.h>

namespace player {
namespace {

// Longer than any number of megabytes; a bigger value is not ours.
constexpr std::size_t kMaxStoredBytes = 32;

// Text with anything after the digits, a number too big for 64 bits or one out of range counts as
// not stored; it is not pulled to the nearest bound.
std::optional<std::uint64_t> StoredLimitMb(std::string_view stored) {
    const std::string text = platform::TextFromValueBytes(stored);
    std::uint64_t megabytes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), megabytes);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (megabytes < kStoredLimitMinMb || megabytes > kStoredLimitMaxMb) return std::nullopt;
    return megabytes;
}

}  // namespace

std::uint64_t MemoryLimitMb(std::uint64_t physicalBytes, std::optional<std::string_view> stored) {
    if (stored) {
        if (const std::optional<std::uint64_t> megabytes = StoredLimitMb(*stored)) return *megabytes;
    }
    // 8 GiB gives 8192 / 4 = 2048; 4 GiB gives 1024, raised to 1536. Unknown memory, passed as 0,
    // also ends at the floor.
    return std::clamp((physicalBytes >> 20) / kMemoryShareDivisor, kMemoryLimitFloorMb, kMemoryLimitCeilingMb);
}

std::uint64_t MemoryLimitMb() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    const std::uint64_t physical =
        pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) : 0;
    std::optional<std::string> stored;
    if (const auto key = platform::HiveKey::Open(platform::HiveRoot::LocalMachine, kPlayerSettingsKey)) {
        stored = key->QueryValue(kMemoryLimitValue, kMaxStoredBytes);
    }
    return MemoryLimitMb(physical, stored ? std::optional<std::string_view>(*stored) : std::nullopt);
}

}  // namespace player
