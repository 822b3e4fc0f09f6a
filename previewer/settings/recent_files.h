#pragma once
// The scenes opened last, newest first, kept in the settings hive between
// runs for File > Open Recent.

#include "resource_ids.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pelorinpr {

inline constexpr std::size_t kMaxRecentFiles = kRecentFileItems;

// `files` with `path` first, once, and no more than kMaxRecentFiles.
std::vector<std::string> WithRecentFile(std::vector<std::string> files, const std::string& path);
// `files` without those `exists` denies, in their order.
std::vector<std::string> WithoutMissingFiles(std::vector<std::string> files,
                                             const std::function<bool(const std::string&)>& exists);

// What the hive holds, newest first; empty when nothing.
std::vector<std::string> ReadRecentFiles();
// False when the hive cannot be written.
bool WriteRecentFiles(const std::vector<std::string>& files);

}  // namespace pelorinpr
