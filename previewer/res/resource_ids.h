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
inline constexpr std::size_t MAX_CONFIG_VALUE_BYTES = 400;

}  // namespace pelorinpr
