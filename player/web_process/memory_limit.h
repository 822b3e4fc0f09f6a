#pragma once
// How much memory a page's web process may take before it is ended. A scene
// that inlines itself grows without end and a huge texture takes gigabytes;
// without a limit the machine runs out before anything stops them. The
// limit follows the machine's memory, within bounds that let a scene of
// 200,000 triangles draw (about 800 MB in its web process); the settings
// hive may set another, in megabytes, as a text value.

#include <cstdint>
#include <optional>
#include <string_view>

namespace player {

inline constexpr const char* kPlayerSettingsKey = "Software\\Pelorin\\PelorinCtrl\\Settings";
inline constexpr const char* kMemoryLimitValue = "MemoryLimitMB";

// A quarter of the machine's memory, within these bounds.
inline constexpr std::uint64_t kMemoryShareDivisor = 4;
inline constexpr std::uint64_t kMemoryLimitFloorMb = 1536;
inline constexpr std::uint64_t kMemoryLimitCeilingMb = 4096;
// A stored limit outside these is not taken: below, not even an empty page fits.
inline constexpr std::uint64_t kStoredLimitMinMb = 128;
inline constexpr std::uint64_t kStoredLimitMaxMb = 1u << 20;

// Shares of the limit: above the first two the process lets go of caches,
// above the last it is ended. Its memory is looked at this often.
inline constexpr double kConservativeShare = 0.5;
inline constexpr double kStrictShare = 0.75;
inline constexpr double kKillShare = 1.0;
inline constexpr double kMemoryPollSeconds = 1.0;
// How often the component looks at each web process's memory from outside,
// in milliseconds: a page allocating at full speed gains a few hundred
// megabytes in that time.
inline constexpr unsigned kMemoryWatchMs = 200;

// The limit on a machine with `physicalBytes` of memory, given the value
// stored in the hive (its bytes), if any.
std::uint64_t MemoryLimitMb(std::uint64_t physicalBytes, std::optional<std::string_view> stored);
// The limit on this machine with this user's hive.
std::uint64_t MemoryLimitMb();

}  // namespace player
