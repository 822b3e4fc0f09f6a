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

inline constexpr const char* kFileMenu = "&File";
inline constexpr const char* kReloadItem = "Reload";
inline constexpr const char* kExitItem = "E&xit";
inline constexpr const char* kHelpMenu = "&Help";
inline constexpr const char* kAboutItem = "&About Pelorin Studio Previewer...";

inline constexpr const char* kAboutCaption = "About Pelorin Player";
inline constexpr const char* kAboutText = "Pelorin Studio Previewer Version 1.0";
inline constexpr const char* kOkButton = "OK";

}  // namespace pelorinpr
