#pragma once
// Opening a file a scene names, on a thread that must not wait. A named
// pipe or a device put where a file was expected would block open() or
// read() for as long as no one writes to it: such a file is opened without
// waiting and then refused, so only regular files are ever read.

#include <filesystem>
#include <string>

namespace player {

inline constexpr const char* kNotRegularFile = "not a regular file";

// The file opened for reading (blocking reads from then on, close-on-exec),
// or -1 with why in `why`: the system's reason, or kNotRegularFile.
int OpenRegularFile(const std::filesystem::path& path, std::string& why);

}  // namespace player
