#pragma once
// A number stored on a top-level window where programs that inspect windows
// (xprop, window managers, scripts) can read it: an X11 property of type
// CARDINAL.

#include <wx/toplevel.h>

namespace platform {

// False when the window is not on an X11 display (for example on Wayland).
bool SetX11WindowTag(wxTopLevelWindow& window, const char* propertyName, long value);

}  // namespace platform
