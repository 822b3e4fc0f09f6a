#pragma once
// How small the toolkit lets a window be: a native widget (a menu bar, the
// top-level window as a whole) asks for room of its own that wx does not
// know of.

#include <wx/window.h>

namespace platform {

// The least size the window's native widget asks for.
wxSize NativeMinimumSize(const wxWindow& window);

}  // namespace platform
