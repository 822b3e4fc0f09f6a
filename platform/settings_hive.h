#pragma once
// The settings hive: a registry kept in files. Keys are folders, values are
// files holding the value's exact bytes. Every write is atomic.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class HiveRoot { LocalMachine, ClassesRoot };

// Name of the environment variable that moves the hive (tests point it at a temporary folder).
inline constexpr const char* kHiveEnvironmentVariable = "PELORIN_HIVE";

// $PELORIN_HIVE, else $XDG_CONFIG_HOME/pelorin/hive, else $HOME/.config/pelorin/hive.
std::filesystem::path HiveLocation();

// "HKEY_LOCAL_MACHINE" / "HKLM" and "HKEY_CLASSES_ROOT" / "HKCR".
std::optional<HiveRoot> ParseHiveRoot(std::string_view name);
const char* HiveRootFolderName(HiveRoot root);

// A text value is stored with its terminating zero; its text ends at the first
// zero, or at the last stored byte when none was stored.
std::string TextFromValueBytes(std::string_view bytes);

class HiveKey {
public:
    // keyPath uses backslashes between key names, as in "Software\\Vendor\\Product".
    static std::optional<HiveKey> Open(HiveRoot root, std::string_view keyPath);
    // Creates the key and every missing key along its path.
    static std::optional<HiveKey> Create(HiveRoot root, std::string_view keyPath);

    std::optional<std::size_t> QueryValueSize(std::string_view name) const;
    // Fails when the value is missing or holds more than maxBytes bytes.
    std::optional<std::string> QueryValue(std::string_view name, std::size_t maxBytes) const;
    bool SetValue(std::string_view name, std::string_view bytes) const;
    bool DeleteValue(std::string_view name) const;
    std::vector<std::string> ValueNames() const;
    std::vector<std::string> SubKeyNames() const;

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    explicit HiveKey(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    std::filesystem::path ValuePath(std::string_view name) const;

    std::filesystem::path m_folder;
};

}  // namespace platform
