/*
 * Turns the main window's place into text for the settings hive and back, and sizes the frame from
 * it. PlaceFrame reads the stored text, fits the rectangle to the screen the frame is on, then
 * applies either the command line's geometry or a stored maximized state. RememberPlacement binds
 * handlers that follow the frame's unmaximized rectangle and write it back at the close event. The
 * drawing-size functions convert between the whole window and the area the player draws in.
 */
#include "window_placement.h"

#include "main_frame.h"
#include "settings_store.h"

#include "platform/gui/native_min_size.h"

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace pelorinpr {
namespace {

// A window smaller than this is no use to come back to.
constexpr int kMinFrameWidth = 320;
constexpr int kMinFrameHeight = 240;

// A window that lies on no display gets the first display's free area.
wxRect ScreenArea(const wxWindow& window) {
    const int index = wxDisplay::GetFromWindow(&window);
    return wxDisplay(index == wxNOT_FOUND ? 0U : static_cast<unsigned>(index)).GetClientArea();
}

}  // namespace

// A maximized window whose normal rectangle is 800x600 at (10, 20) gives "10 20 800 600 1".
std::string FormatWindowPlacement(const WindowPlacement& placement) {
    const wxRect& r = placement.rect;
    return std::to_string(r.x) + ' ' + std::to_string(r.y) + ' ' + std::to_string(r.width) + ' ' +
           std::to_string(r.height) + ' ' + (placement.maximized ? '1' : '0');
}

std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text) {
    WindowPlacement placement;
    int maximized = 0;
    int consumed = 0;
    const std::string copy(text);
    wxRect& r = placement.rect;
    // %n stores how many characters were read and is not counted in the result, so five numbers
    // give 5. Comparing that count with the whole length rejects trailing text: "10 20 800 600 1
    // x" reads five numbers but stops before the end.
    if (std::sscanf(copy.c_str(), "%d %d %d %d %d%n", &r.x, &r.y, &r.width, &r.height, &maximized, &consumed) != 5 ||
        static_cast<std::size_t>(consumed) != copy.size() || r.width < 1 || r.height < 1 ||
        (maximized != 0 && maximized != 1)) {
        return std::nullopt;
    }
    placement.maximized = maximized == 1;
    return placement;
}

std::optional<WindowPlacement> ReadWindowPlacement() {
    const std::optional<std::string> text = ReadSetting(Setting::WindowPlacement);
    return text ? ParseWindowPlacement(*text) : std::nullopt;
}

bool WriteWindowPlacement(const WindowPlacement& placement) {
    return WriteSetting(Setting::WindowPlacement, FormatWindowPlacement(placement));
}

wxRect FrameRectOnScreen(const std::optional<WindowPlacement>& stored, const wxRect& screen) {
    wxSize size;
    if (stored) {
        // Stored sizes are raised to the minimum first and cut to the screen afterwards, so on a
        // screen smaller than the minimum the screen wins.
        size = wxSize(std::max(stored->rect.width, kMinFrameWidth), std::max(stored->rect.height, kMinFrameHeight));
    } else {
        // Two thirds of a large screen, but never less than the default.
        size = wxSize(std::max(kDefaultFrameWidth, screen.width * 2 / 3),
                      std::max(kDefaultFrameHeight, screen.height * 2 / 3));
    }
    // This must come before the clamps below: with the size no larger than the screen, their lower
    // bound cannot exceed the upper one. Without a stored place, a 1920x1040 screen at (0, 0)
    // gives 1280x693 at (320, 173).
    size.DecTo(screen.GetSize());
    wxPoint at = stored ? stored->rect.GetPosition()
                        : screen.GetPosition() + wxPoint((screen.width - size.x) / 2, (screen.height - size.y) / 2);
    // GetRight is the last column inside the screen, hence the + 1. A stored x of 1900 with a
    // width of 800 on a 1920 wide screen becomes 1120.
    at.x = std::clamp(at.x, screen.x, screen.GetRight() + 1 - size.x);
    at.y = std::clamp(at.y, screen.y, screen.GetBottom() + 1 - size.y);
    return wxRect(at, size);
}

// Keep this in step with CPlayerHostView::ControlRect, which takes the same inset off each side.
wxSize ViewDrawingSize(const CMainFrame& frame) {
    const wxSize client = frame.m_wndView.GetClientSize();
    return wxSize(std::max(client.x - 2 * CONTROL_INSET, 0), std::max(client.y - 2 * CONTROL_INSET, 0));
}

wxSize SmallestViewDrawingSize(CMainFrame& frame) {
    frame.Layout();
    // The window's content: the client area, with the menu bar above it and
    // the status bar below.
    wxSize content = frame.GetClientSize();
    if (const wxMenuBar* bar = frame.GetMenuBar()) content.y += bar->GetSize().y;
    if (const wxStatusBar* status = frame.GetStatusBar()) content.y += status->GetSize().y;
    // What surrounds the drawing area stays the same when the window shrinks, so it is taken off
    // the least window size. Content of 800x600 around a 790x540 drawing area leaves 10x60; a
    // least window of 300x100 then gives 290x40.
    const wxSize around = content - ViewDrawingSize(frame);
    const wxSize least = platform::NativeMinimumSize(frame);
    return wxSize(std::max(least.x - around.x, 1), std::max(least.y - around.y, 1));
}

void SetViewDrawingSize(CMainFrame& frame, const wxSize& size) {
    frame.Layout();
    // Adds the missing difference to the window's size: an 800x600 frame with a 780x500 drawing
    // area, asked for 640x480, becomes 660x580. The layout before it makes the measured view
    // current, the one after it gives the view its new size.
    frame.SetSize(frame.GetSize() + size - ViewDrawingSize(frame));
    frame.Layout();
}

void PlaceFrame(CMainFrame& frame, const std::optional<Geometry>& geometry) {
    const std::optional<WindowPlacement> stored = ReadWindowPlacement();
    const wxRect placed = FrameRectOnScreen(stored, ScreenArea(frame));
    // Done even when a geometry follows, because a geometry without both x and y leaves the window
    // at this position.
    frame.SetSize(placed);
    if (geometry) {
        SetViewDrawingSize(frame, wxSize(geometry->width, geometry->height));
        if (geometry->x && geometry->y) frame.Move(*geometry->x, *geometry->y);
    } else if (stored && stored->maximized) {
        frame.Maximize(true);
    }
}

void RememberPlacement(wxFrame& frame) {
    // The size and place from before the window was maximized: that is where
    // it goes back to when the user unmaximizes it next time.
    const auto normal = std::make_shared<wxRect>(frame.GetRect());
    // The handlers share one rectangle through the pointer, which lives as long as any of them.
    // Skip lets the frame's other size and move handlers run too.
    const auto follow = [&frame, normal](wxEvent& event) {
        if (!frame.IsMaximized() && !frame.IsIconized() && !frame.IsFullScreen()) *normal = frame.GetRect();
        event.Skip();
    };
    frame.Bind(wxEVT_SIZE, follow);
    frame.Bind(wxEVT_MOVE, follow);
    // Stores the last normal rectangle with the maximized state of this moment. Skip passes the
    // close on, without which the window would stay open.
    frame.Bind(wxEVT_CLOSE_WINDOW, [&frame, normal](wxCloseEvent& event) {
        WriteWindowPlacement({*normal, frame.IsMaximized()});
        event.Skip();
    });
}

}  // namespace pelorinpr
