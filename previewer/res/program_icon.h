#pragma once
// Icon 128, the program's icon, in 16, 32 and 48 pixels.

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

namespace pelorinpr {

wxIconBundle ProgramIcons();
// One of the sizes 16, 32 and 48.
wxBitmap ProgramIconBitmap(int size);

}  // namespace pelorinpr
