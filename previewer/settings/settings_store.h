#pragma once
// The one way the previewer reads and writes the settings hive. Every value
// it keeps stands in one table (settings_store.cpp): the key it lies under,
// its name and the most bytes it may hold. A stored value longer than that
// is none of ours and reads as missing. Values are text, stored with their
// terminating zero; a text ends at its first zero.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelorinpr {

enum class Setting {
    ReloadOnChange,       // "0" off, anything else on
    DownloadFromNetwork,  // "1" on, anything else off
    WindowPlacement,      // "X Y WIDTH HEIGHT MAXIMIZED"
    RecentFile,           // one of the recent files, by index, 0 the newest
    ScenePath,            // the scene an external reload shows, shared with the programs that send it
    Shading,              // the player's name of the View > Shading item chosen
    BoundingBoxes,        // "1" on, anything else off
    Axes,                 // "1" on, anything else off
};

// `index` picks one of the recent files; the other settings have one value.
std::optional<std::string> ReadSetting(Setting setting, std::size_t index = 0);
// False when the hive cannot be written.
bool WriteSetting(Setting setting, std::string_view text, std::size_t index = 0);
void DeleteSetting(Setting setting, std::size_t index = 0);

// From now on, for the rest of the run, settings are read but never written
// or deleted: a picture taken for a file manager or a build changes nothing
// the user keeps (recent files, the scene an external reload shows). Writes
// then do nothing and count as done.
void KeepSettingsAsTheyAre();

}  // namespace pelorinpr
