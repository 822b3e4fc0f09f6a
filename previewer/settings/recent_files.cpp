/*
 * Edits the newest-first list of scenes in memory, and maps its positions to the numbered values
 * in the store.
 */
#include "recent_files.h"

#include "settings_store.h"

#include <algorithm>
#include <optional>

namespace pelorinpr {

// Erasing before inserting keeps a reopened path single: a, b, c with c opened gives c, a, b.
std::vector<std::string> WithRecentFile(std::vector<std::string> files, const std::string& path) {
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    if (files.size() > kMaxRecentFiles) files.resize(kMaxRecentFiles);
    return files;
}

std::vector<std::string> WithoutMissingFiles(std::vector<std::string> files,
                                             const std::function<bool(const std::string&)>& exists) {
    files.erase(std::remove_if(files.begin(), files.end(), [&](const std::string& file) { return !exists(file); }),
                files.end());
    return files;
}

std::vector<std::string> ReadRecentFiles() {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
        const std::optional<std::string> path = ReadSetting(Setting::RecentFile, i);
        // Gaps and empty values are skipped, so later files move up.
        if (path && !path->empty()) files.push_back(*path);
    }
    return files;
}

bool WriteRecentFiles(const std::vector<std::string>& files) {
    bool written = true;
    for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
        if (i < files.size()) {
            // The write stands left of &&, so it still runs after an earlier one failed.
            written = WriteSetting(Setting::RecentFile, files[i], i) && written;
        } else {
            // Clears the slots past the end, or a shorter list would leave old files to be read
            // back.
            DeleteSetting(Setting::RecentFile, i);
        }
    }
    return written;
}

}  // namespace pelorinpr
