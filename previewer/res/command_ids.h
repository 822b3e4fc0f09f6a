#pragma once
// The one table between the original command and window ids and the ids wx
// sees (wx wants them below 0x7FFF; most original ones are above).

#include "resource_ids.h"

#include <wx/defs.h>

#include <array>
#include <optional>

namespace pelorinpr {

struct IdMapping {
    int original;
    int wx;
};

inline constexpr std::array kIdMappings = {
    IdMapping{ID_FILE_RELOAD, wxID_HIGHEST + 1},     IdMapping{ID_APP_EXIT, wxID_HIGHEST + 2},
    IdMapping{ID_APP_ABOUT, wxID_HIGHEST + 3},       IdMapping{ID_EDIT_COPY, wxID_HIGHEST + 4},
    IdMapping{ID_EDIT_CUT, wxID_HIGHEST + 5},        IdMapping{ID_EDIT_PASTE, wxID_HIGHEST + 6},
    IdMapping{ID_EDIT_UNDO, wxID_HIGHEST + 7},       IdMapping{ID_NEXT_PANE, wxID_HIGHEST + 8},
    IdMapping{ID_PREV_PANE, wxID_HIGHEST + 9},       IdMapping{AFX_IDW_REBAR, wxID_HIGHEST + 10},
    IdMapping{AFX_IDW_PANE_FIRST, wxID_HIGHEST + 11}, IdMapping{IDOK, wxID_OK},
    IdMapping{ID_FILE_RELOAD_ON_CHANGE, wxID_HIGHEST + 12},
    IdMapping{ID_FILE_SAVE_SCREENSHOT, wxID_HIGHEST + 13},
    IdMapping{ID_VIEW_CONSOLE, wxID_HIGHEST + 14},
    IdMapping{ID_VIEW_AUTHORED, wxID_HIGHEST + 15},
    IdMapping{ID_VIEW_SHOW_ALL, wxID_HIGHEST + 16},
    IdMapping{ID_VIEW_STRAIGHTEN, wxID_HIGHEST + 17},
    IdMapping{ID_VIEW_HEADLIGHT, wxID_HIGHEST + 18},
    IdMapping{ID_VIEW_PAUSE, wxID_HIGHEST + 19},
    IdMapping{ID_VIEW_COPY_VIEWPOINT, wxID_HIGHEST + 20},
    IdMapping{ID_FILE_OPEN, wxID_HIGHEST + 21},
    IdMapping{ID_VIEW_DOWNLOAD_FROM_NETWORK, wxID_HIGHEST + 25},
    IdMapping{ID_VIEW_SCENE_INFO, wxID_HIGHEST + 40},
    IdMapping{ID_VIEW_PICK_MODE, wxID_HIGHEST + 26},
    IdMapping{ID_VIEW_BOUNDING_BOXES, wxID_HIGHEST + 41},
    IdMapping{ID_VIEW_AXES, wxID_HIGHEST + 42},
};

// Commands of a run of items (viewpoints, navigation types, recent files):
// the wx id of the first, the rest follow it.
inline constexpr int kWxViewpointFirst = wxID_HIGHEST + 100;
inline constexpr int kWxNavigationFirst = kWxViewpointFirst + kMaxViewpointItems;
inline constexpr int kWxRecentFileFirst = kWxNavigationFirst + kNavigationItems;
inline constexpr int kWxShadingFirst = kWxRecentFileFirst + kRecentFileItems;
// The submenus whose items change while the program runs.
inline constexpr int kRecentFilesMenuId = wxID_HIGHEST + 22;
inline constexpr int kViewpointsMenuId = wxID_HIGHEST + 23;
inline constexpr int kNavigationMenuId = wxID_HIGHEST + 24;
inline constexpr int kShadingMenuId = wxID_HIGHEST + 43;

constexpr std::optional<int> FindWxId(int original) {
    for (const IdMapping& mapping : kIdMappings) {
        if (mapping.original == original) return mapping.wx;
    }
    return std::nullopt;
}

// For ids known to be in the table; a constant, so event tables can use it.
constexpr int WxId(int original) { return FindWxId(original).value(); }

}  // namespace pelorinpr
