#pragma once
// The numbers the original program's resources and messages use. wx refuses
// menu and command ids from 0x7FFF up, so the ones wx sees are mapped from
// these in one place (command_ids.h).

#include <cstddef>
#include <cstdint>

namespace pelorinpr {

inline constexpr int IDOK = 1;

inline constexpr int ID_FILE_RELOAD = 32771;
inline constexpr int ID_FILE_RELOAD_ON_CHANGE = 32772;
inline constexpr int ID_FILE_SAVE_SCREENSHOT = 32773;
inline constexpr int ID_VIEW_CONSOLE = 32774;
inline constexpr int ID_VIEW_AUTHORED = 32775;
inline constexpr int ID_VIEW_SHOW_ALL = 32776;
inline constexpr int ID_VIEW_STRAIGHTEN = 32777;
inline constexpr int ID_VIEW_HEADLIGHT = 32778;
inline constexpr int ID_VIEW_PAUSE = 32779;
inline constexpr int ID_VIEW_COPY_VIEWPOINT = 32780;
inline constexpr int ID_VIEW_DOWNLOAD_FROM_NETWORK = 32781;
inline constexpr int ID_VIEW_PICK_MODE = 32782;
inline constexpr int ID_VIEW_SCENE_INFO = 32790;
inline constexpr int ID_VIEW_BOUNDING_BOXES = 32791;
inline constexpr int ID_VIEW_AXES = 32792;
// The Shading submenu's items, each a command of its own.
inline constexpr int kShadingItems = 5;  // Phong, Gouraud, Flat, Wireframe, Points
// One command per viewpoint of the scene, and per navigation type, in order.
inline constexpr int ID_VIEW_VIEWPOINT_FIRST = 32800;
inline constexpr int kMaxViewpointItems = 64;
inline constexpr int ID_VIEW_NAVIGATION_FIRST = 32870;
inline constexpr int kNavigationItems = 6;  // Examine, Walk, Fly, Plane, Look At, None
inline constexpr int ID_FILE_OPEN = 57601;
// The recent files, newest first.
inline constexpr int ID_FILE_MRU_FIRST = 57616;
inline constexpr int kRecentFileItems = 8;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;

inline constexpr int AFX_IDW_REBAR = 59396;
inline constexpr int AFX_IDW_PANE_FIRST = 59648;

// Both parameters of the command another program sends to reload from the hive.
inline constexpr std::uint32_t EXTERNAL_RELOAD_CODE = 1026;
// Marks the frame for programs that look for previewers.
inline constexpr std::uint32_t PREVIEWER_WINDOW_TAG = 22477;
inline constexpr const char* kWindowTagProperty = "_PELORIN_WINDOW_TAG";

}  // namespace pelorinpr
