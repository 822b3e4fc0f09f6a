#pragma once
// The texts of the program's string table, menu and About box.

namespace pelorinpr {

inline constexpr const char* kFrameTitle = "DrellPlayer";         // string 128
inline constexpr const char* kApplicationTitle = "Pelorin Player";  // string 57344
inline constexpr const char* kReloadPrompt = "Reload current file.";  // string 32771
inline constexpr const char* kTitlePrefix = "Pelorin Studio Previewer: ";
inline constexpr const char* kRegistryKey = "PelorinPr";

inline constexpr const char* kConfigKeyPrefix = "Software\\Tessmark, Inc.\\drellstudio\\";
inline constexpr const char* kConfigSubKey = "Config";
inline constexpr const char* kScenePathValue = "tmpfile";
// The previewer's own settings, in this key below Software\PelorinPr\Pelorin Player.
inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kReloadOnChangeValue = "ReloadOnChange";

inline constexpr const char* kFileMenu = "&File";
inline constexpr const char* kReloadItem = "Reload";
inline constexpr const char* kReloadOnChangeItem = "Reload on Change";
inline constexpr const char* kExitItem = "E&xit";
inline constexpr const char* kHelpMenu = "&Help";
inline constexpr const char* kAboutItem = "&About Pelorin Studio Previewer...";

inline constexpr const char* kAboutCaption = "About Pelorin Player";
inline constexpr const char* kAboutText = "Pelorin Studio Previewer Version 1.0";
inline constexpr const char* kOkButton = "OK";

// The status bar; the first two are formats for wxString::Format.
inline constexpr const char* kStatusReloaded = "Reloaded %s (%s changed)";
inline constexpr const char* kStatusWatchingOne = "Watching 1 file";
inline constexpr const char* kStatusWatchingMany = "Watching %lu files";
// While the scene file is gone: its name.
inline constexpr const char* kStatusWaiting = "Waiting for %s";
// When the player gives no reason for a failed load.
inline constexpr const char* kStatusLoadFailed = "The scene could not be loaded";

}  // namespace pelorinpr
