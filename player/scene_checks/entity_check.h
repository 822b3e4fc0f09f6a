#pragma once
// The player refuses XML whose DOCTYPE declares entities: the page's parser
// expands them without bound (an entity bomb took the web process to 5 GB
// with nothing shown). Files are read as X_ITE reads them: what inflates as
// gzip or zlib is looked at inflated, anything else as it is.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace player {

inline constexpr std::string_view kEntitiesRefused =
    "Its DOCTYPE declares XML entities (<!ENTITY); entity declarations are not allowed.";

// More text than this before the root element is not read to its end; such
// a file is refused rather than let through unchecked.
inline constexpr std::uint64_t kMaxPrologBytes = 256ull << 20;

// Why the text is refused, or nothing when it may be parsed.
std::optional<std::string> EntityRefusalOfText(std::string_view text);

// The same for the file open as `fd`, read from its start without moving
// its offset; nothing for a file that cannot be read (its reader says why).
std::optional<std::string> EntityRefusalOfFile(int fd);
std::optional<std::string> EntityRefusalOfFile(const std::filesystem::path& path);

}  // namespace player
