#include "main_frame.h"

#include "string_table.h"

#include "platform/settings_hive.h"

#include <algorithm>

namespace pelorinpr {

std::string CMainFrame::ReadConfigString(std::string_view subKey, std::string_view valueName) {
    // Zero-filled and one byte longer than any value read into it, so the
    // text ends at the value's first zero or right after its last byte.
    ConfigValueBuffer buffer{};
    if (!ReadRegistryValue(std::string(kConfigKeyPrefix) + std::string(subKey), valueName, buffer)) return {};
    return platform::TextFromValueBytes(std::string_view(buffer.data(), buffer.size()));
}

bool CMainFrame::ReadRegistryValue(std::string_view keyPath, std::string_view valueName, ConfigValueBuffer& buffer) {
    const auto key = platform::HiveKey::Open(platform::HiveRoot::LocalMachine, keyPath);
    if (!key) return false;
    const auto size = key->QueryValueSize(valueName);
    if (!size || *size >= buffer.size()) return false;
    // Fails, like the second query, when the value grew in between.
    const auto bytes = key->QueryValue(valueName, *size);
    if (!bytes) return false;
    std::copy(bytes->begin(), bytes->end(), buffer.begin());
    return true;
}

}  // namespace pelorinpr
