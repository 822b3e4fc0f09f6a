#pragma once
// The converter's resource numbers: dialogs, controls, strings, the icon and
// commands. They are the original numbers; the GUI maps them to its toolkit's.

namespace brasswing::res {

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
// Controls nobody addresses.
inline constexpr int kIdStatic = -1;

inline constexpr int kDialogAbout = 100;
inline constexpr int kStringAbout = 101;
inline constexpr int kDialogBatch = 102;
inline constexpr int kIconMain = 128;
inline constexpr int kDialogConfig = 130;

// Items of the window menu: its own Close, and the About item the batch dialog adds.
inline constexpr int kCommandClose = 0xF060;
inline constexpr int kCommandAbout = 0x0010;

// Batch dialog.
inline constexpr int kFolderEdit = 1000;
inline constexpr int kRecurseCheck = 1002;
inline constexpr int kProgressBar = 1003;
inline constexpr int kProceedButton = 1005;
inline constexpr int kCurrentFileText = 1006;
inline constexpr int kConfigureButton = 1007;

// Compiler path dialog.
inline constexpr int kCompilerPathEdit = 1000;

}  // namespace brasswing::res
