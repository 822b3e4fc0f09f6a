#pragma once
// The control hosting calls a window uses to hold a component: the host
// window class "AtlAxWin", created by name with the component's ProgID as
// its window text, and the way to the component inside it.

#include "platform/com/unknown.h"

#include <string_view>

class wxWindow;

namespace platform {

using HWND = wxWindow*;

inline constexpr std::string_view kAxHostClassName = "AtlAxWin";

inline constexpr com::DWORD WS_CHILD = 0x40000000;
inline constexpr com::DWORD WS_VISIBLE = 0x10000000;

// Registers the host window class; true once it is registered.
bool AtlAxWinInit();

// A window of a registered class: only child windows (WS_CHILD, with a
// parent), shown when the style has WS_VISIBLE. Negative sizes count as 0.
// The extended style has no meaning here. Null when the class is not
// registered or the window cannot be created (for the host: the component
// cannot be created).
HWND CreateWindowEx(com::DWORD exStyle, std::string_view className, std::string_view windowName, com::DWORD style,
                    int x, int y, int width, int height, HWND parent, int childId);

// The IUnknown of the component in a host window, with a reference the
// caller releases. E_FAIL (and null) when the window is no host.
com::HRESULT AtlAxGetControl(HWND host, com::IUnknown** control);

}  // namespace platform
