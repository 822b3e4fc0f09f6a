#pragma once
// The previewer's own settings, kept between runs in the settings hive under
// the key its application names (registry key "PelorinPr", then the
// application's name), each a text value.

#include <string>

namespace pelorinpr {

// The key, under the local machine root, that holds the previewer's settings.
std::string SettingsKeyPath();

// On unless "0" is stored.
bool ReadReloadOnChange();
// False when the hive cannot be written.
bool WriteReloadOnChange(bool on);

// Off unless "1" is stored.
bool ReadDownloadFromNetwork();
// False when the hive cannot be written.
bool WriteDownloadFromNetwork(bool on);

}  // namespace pelorinpr
