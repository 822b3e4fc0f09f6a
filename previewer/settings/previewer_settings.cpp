#include "previewer_settings.h"

#include "string_table.h"

#include "platform/settings_hive.h"

#include <optional>
#include <string>

namespace pelorinpr {
namespace {

// Longer than any value this program writes; a bigger one is not ours.
constexpr std::size_t kMaxSettingBytes = 16;

// The text of `value`, if stored.
std::optional<std::string> ReadSetting(const char* value) {
    const auto key = platform::HiveKey::Open(platform::HiveRoot::LocalMachine, SettingsKeyPath());
    if (!key) return std::nullopt;
    const auto bytes = key->QueryValue(value, kMaxSettingBytes);
    if (!bytes) return std::nullopt;
    return platform::TextFromValueBytes(*bytes);
}

bool WriteSwitch(const char* value, bool on) {
    const auto key = platform::HiveKey::Create(platform::HiveRoot::LocalMachine, SettingsKeyPath());
    // A text value, with its terminating zero.
    return key && key->SetValue(value, std::string(on ? "1" : "0") + '\0');
}

}  // namespace

std::string SettingsKeyPath() {
    return std::string("Software\\") + kRegistryKey + "\\" + kApplicationTitle + "\\" + kSettingsSection;
}

bool ReadReloadOnChange() { return ReadSetting(kReloadOnChangeValue) != "0"; }

bool WriteReloadOnChange(bool on) { return WriteSwitch(kReloadOnChangeValue, on); }

bool ReadDownloadFromNetwork() { return ReadSetting(kDownloadFromNetworkValue) == "1"; }

bool WriteDownloadFromNetwork(bool on) { return WriteSwitch(kDownloadFromNetworkValue, on); }

}  // namespace pelorinpr
