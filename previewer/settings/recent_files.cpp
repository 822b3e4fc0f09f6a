#include "recent_files.h"

#include "previewer_settings.h"

#include "platform/settings_hive.h"

#include <algorithm>
#include <optional>

namespace pelorinpr {
namespace {

// Values "File1" (the newest) to "File8" of this key below the settings.
constexpr const char* kRecentFilesKey = "\\Recent File List";
// Far longer than any path the system takes.
constexpr std::size_t kMaxPathBytes = 8192;

std::string ValueName(std::size_t index) { return "File" + std::to_string(index + 1); }

std::string RecentFilesKeyPath() { return SettingsKeyPath() + kRecentFilesKey; }

}  // namespace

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
    const auto key = platform::HiveKey::Open(platform::HiveRoot::LocalMachine, RecentFilesKeyPath());
    if (!key) return files;
    for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
        const std::optional<std::string> bytes = key->QueryValue(ValueName(i), kMaxPathBytes);
        if (!bytes) continue;
        const std::string path = platform::TextFromValueBytes(*bytes);
        if (!path.empty()) files.push_back(path);
    }
    return files;
}

bool WriteRecentFiles(const std::vector<std::string>& files) {
    const auto key = platform::HiveKey::Create(platform::HiveRoot::LocalMachine, RecentFilesKeyPath());
    if (!key) return false;
    bool written = true;
    for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
        if (i < files.size()) {
            written = key->SetValue(ValueName(i), files[i] + '\0') && written;
        } else {
            key->DeleteValue(ValueName(i));
        }
    }
    return written;
}

}  // namespace pelorinpr
