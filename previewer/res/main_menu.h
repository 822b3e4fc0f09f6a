#pragma once
// Menu 128 and accelerator table 128 of the main frame.

#include <wx/accel.h>
#include <wx/menu.h>

namespace pelorinpr {

wxMenuBar* CreateMainMenu();
wxAcceleratorTable CreateMainAccelerators();

}  // namespace pelorinpr
