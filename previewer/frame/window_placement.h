#pragma once
// Where the main window opens: where the user left it last time (size,
// position, maximized), kept in the settings hive, as long as that still
// lies on the screen; else at a useful size in the middle of the screen.
// --geometry's size of the view and position win over what was stored.

#include "command_line.h"

#include <wx/frame.h>
#include <wx/gdicmn.h>

#include <optional>
#include <string>
#include <string_view>

namespace pelorinpr {

class CMainFrame;

// The smallest default window; larger screens get a larger share.
inline constexpr int kDefaultFrameWidth = 800;
inline constexpr int kDefaultFrameHeight = 600;

struct WindowPlacement {
    wxRect rect;  // of the window when not maximized
    bool maximized = false;
    bool operator==(const WindowPlacement&) const = default;
};

// The hive's text: "X Y WIDTH HEIGHT MAXIMIZED", MAXIMIZED 0 or 1.
std::string FormatWindowPlacement(const WindowPlacement& placement);
// None unless the text is in that form with a size of at least 1x1.
std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text);

std::optional<WindowPlacement> ReadWindowPlacement();
bool WriteWindowPlacement(const WindowPlacement& placement);

// The window's rectangle on a screen whose free area is `screen`: the stored
// one, shrunk to fit and moved onto the screen; without one, the default
// size centred.
wxRect FrameRectOnScreen(const std::optional<WindowPlacement>& stored, const wxRect& screen);

// Sizes and places a frame that is not shown yet, from the hive or the
// command line's geometry (the view's drawing area, and the window's place).
void PlaceFrame(CMainFrame& frame, const std::optional<Geometry>& geometry);
// The player's drawing area in the frame's view now.
wxSize ViewDrawingSize(const CMainFrame& frame);
// The least drawing area the frame's window can give the player: the toolkit
// keeps a window at least as wide as its menu bar.
wxSize SmallestViewDrawingSize(CMainFrame& frame);
// Resizes the frame so the player's drawing area is `size`.
void SetViewDrawingSize(CMainFrame& frame, const wxSize& size);
// From now on the frame's placement is stored in the hive as it closes.
void RememberPlacement(wxFrame& frame);

}  // namespace pelorinpr
