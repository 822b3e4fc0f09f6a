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
inline constexpr const char* kDownloadFromNetworkValue = "DownloadFromNetwork";

inline constexpr const char* kFileMenu = "&File";
inline constexpr const char* kOpenItem = "&Open...\tCtrl+O";
inline constexpr const char* kOpenRecentMenu = "Open &Recent";
inline constexpr const char* kReloadItem = "Reload";
inline constexpr const char* kReloadOnChangeItem = "Reload on Change";
inline constexpr const char* kSaveScreenshotItem = "Save &Screenshot...\tF5";
inline constexpr const char* kExitItem = "E&xit";

inline constexpr const char* kViewMenu = "&View";
inline constexpr const char* kViewpointsMenu = "&Viewpoints";
inline constexpr const char* kAuthoredViewItem = "&Back to Authored View";
inline constexpr const char* kShowAllItem = "Show &All";
inline constexpr const char* kStraightenItem = "&Straighten Horizon";
inline constexpr const char* kNavigationMenu = "&Navigation";
inline constexpr const char* kNavigationItemTexts[] = {"&Examine", "&Walk", "&Fly", "&Plane", "&Look At", "&None"};
inline constexpr const char* kHeadlightItem = "&Headlight";
inline constexpr const char* kPauseItem = "&Pause Animation";
inline constexpr const char* kShadingMenu = "Shadin&g";
inline constexpr const char* kShadingItemTexts[] = {"&Phong", "&Gouraud", "&Flat", "&Wireframe", "P&oints"};
inline constexpr const char* kBoundingBoxesItem = "Bo&unding Boxes";
inline constexpr const char* kAxesItem = "A&xes";
inline constexpr const char* kCopyViewpointItem = "&Copy View as Viewpoint\tCtrl+Shift+C";
inline constexpr const char* kSceneInfoItem = "Scene &Information\tCtrl+I";
inline constexpr const char* kSceneInfoTitle = "Scene Information";
inline constexpr const char* kSceneInfoCopyButton = "&Copy";
inline constexpr const char* kSceneInfoCloseButton = "Close";
inline constexpr const char* kConsoleItem = "C&onsole";
inline constexpr const char* kDownloadFromNetworkItem = "Download From the Network";
inline constexpr const char* kPickModeItem = "P&ick Mode";
inline constexpr const char* kPickModePrompt = "A click on a shape names it and its line; Ctrl+click does so always";
// A viewpoint with neither description nor DEF name, by its place (from 1).
inline constexpr const char* kUnnamedViewpoint = "Viewpoint %d";
inline constexpr const char* kStatusViewCopied = "Copied the view as a Viewpoint";
// Why Copy View as Viewpoint copied nothing.
inline constexpr const char* kStatusViewNotCopiedNoScene = "Cannot copy the view: no scene is shown";
inline constexpr const char* kStatusViewNotCopiedNoAnswer = "Cannot copy the view: the player did not tell it";
inline constexpr const char* kStatusViewNotCopiedClipboard = "Cannot copy the view: the clipboard cannot be opened";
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
// Open Recent's file, gone since it was listed: its path.
inline constexpr const char* kStatusRecentFileGone = "%s no longer exists; it is taken off the recent files";
// A click that picked: on no shape; on one whose element was not found.
inline constexpr const char* kStatusPickedNothing = "No shape there";
inline constexpr const char* kStatusPickedNowhere = ", not found in the scene's files";
// When the player gives no reason for a failed load.
inline constexpr const char* kStatusLoadFailed = "The scene could not be loaded";

// The problems console: its columns, how severities read, the first line
// after a reload (the clock time), the counts after the status text.
inline constexpr const char* kConsoleSeverityColumn = "Severity";
inline constexpr const char* kConsoleSourceColumn = "Source";
inline constexpr const char* kConsoleTextColumn = "Text";
inline constexpr const char* kConsoleReloaded = "Reloaded %s";
inline constexpr const char* kConsoleCut = "%lu more not listed";
inline constexpr const char* kStatusCountsSeparator = " \u2014 ";

}  // namespace pelorinpr
