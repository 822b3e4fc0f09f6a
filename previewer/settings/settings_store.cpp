#include "settings_store.h"

#include "string_table.h"

#include "platform/settings_hive.h"

#include <climits>

#include <array>

namespace pelorinpr {
namespace {

enum class Key {
    Previewer,       // the previewer's own, under the key its application names
    RecentFileList,  // below the previewer's own
    Config,          // the vendor's, read and written by its other programs too
};

struct SettingValue {
    Setting setting;
    Key key;
    std::string_view name;  // for the recent files the start: "File1" to "File8"
    std::size_t maxBytes;
};

constexpr std::array kSettingValues = {
    // Far longer than any value this program writes.
    SettingValue{Setting::ReloadOnChange, Key::Previewer, kReloadOnChangeValue, 16},
    SettingValue{Setting::DownloadFromNetwork, Key::Previewer, kDownloadFromNetworkValue, 16},
    SettingValue{Setting::WindowPlacement, Key::Previewer, "WindowPlacement", 64},
    // Far longer than any path the system takes.
    SettingValue{Setting::RecentFile, Key::RecentFileList, "File", 8192},
    // Any path the system takes, with the zero that ends it: whatever File >
    // Open stores there, an external reload reads back.
    SettingValue{Setting::ScenePath, Key::Config, kScenePathValue, PATH_MAX},
    SettingValue{Setting::Shading, Key::Previewer, "Shading", 16},
    SettingValue{Setting::BoundingBoxes, Key::Previewer, "BoundingBoxes", 16},
    SettingValue{Setting::Axes, Key::Previewer, "Axes", 16},
};

constexpr bool InSettingOrder() {
    for (std::size_t i = 0; i < kSettingValues.size(); ++i) {
        if (static_cast<std::size_t>(kSettingValues[i].setting) != i) return false;
    }
    return true;
}
static_assert(InSettingOrder(), "the table lists each setting at its own place");

const SettingValue& ValueOf(Setting setting) { return kSettingValues[static_cast<std::size_t>(setting)]; }

std::string KeyPath(Key key) {
    if (key == Key::Config) return std::string(kConfigKeyPrefix) + kConfigSubKey;
    const std::string previewer =
        std::string("Software\\") + kRegistryKey + "\\" + kApplicationTitle + "\\" + kSettingsSection;
    return key == Key::RecentFileList ? previewer + "\\Recent File List" : previewer;
}

bool g_settingsKept = false;

std::string ValueName(const SettingValue& value, std::size_t index) {
    std::string name(value.name);
    if (value.setting == Setting::RecentFile) name += std::to_string(index + 1);
    return name;
}

}  // namespace

std::optional<std::string> ReadSetting(Setting setting, std::size_t index) {
    const SettingValue& value = ValueOf(setting);
    const auto key = platform::HiveKey::Open(platform::HiveRoot::LocalMachine, KeyPath(value.key));
    if (!key) return std::nullopt;
    const auto bytes = key->QueryValue(ValueName(value, index), value.maxBytes);
    if (!bytes) return std::nullopt;
    return platform::TextFromValueBytes(*bytes);
}

bool WriteSetting(Setting setting, std::string_view text, std::size_t index) {
    if (g_settingsKept) return true;
    const SettingValue& value = ValueOf(setting);
    const auto key = platform::HiveKey::Create(platform::HiveRoot::LocalMachine, KeyPath(value.key));
    return key && key->SetValue(ValueName(value, index), std::string(text) + '\0');
}

void DeleteSetting(Setting setting, std::size_t index) {
    if (g_settingsKept) return;
    const SettingValue& value = ValueOf(setting);
    if (const auto key = platform::HiveKey::Open(platform::HiveRoot::LocalMachine, KeyPath(value.key))) {
        key->DeleteValue(ValueName(value, index));
    }
}

void KeepSettingsAsTheyAre() { g_settingsKept = true; }

}  // namespace pelorinpr
