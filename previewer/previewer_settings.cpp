#include "previewer_settings.h"

#include "previewer/res/strings.h"

#include "platform/settings_hive.h"

#include <string>

namespace pelorinpr {
namespace {

// Longer than any value this program writes; a bigger one is not ours.
constexpr std::size_t kMaxSettingBytes = 16;

}  // namespace

std::string SettingsKeyPath() {
    return std::string("Software\\") + kRegistryKey + "\\" + kApplicationTitle + "\\" + kSettingsSection;
}

bool ReadReloadOnChange() {
    const auto key = platform::HiveKey::Open(platform::HiveRoot::LocalMachine, SettingsKeyPath());
    if (!key) return true;
    const auto bytes = key->QueryValue(kReloadOnChangeValue, kMaxSettingBytes);
    return !bytes || platform::TextFromValueBytes(*bytes) != "0";
}

bool WriteReloadOnChange(bool on) {
    const auto key = platform::HiveKey::Create(platform::HiveRoot::LocalMachine, SettingsKeyPath());
    // A text value, with its terminating zero.
    return key && key->SetValue(kReloadOnChangeValue, std::string(on ? "1" : "0") + '\0');
}

}  // namespace pelorinpr
