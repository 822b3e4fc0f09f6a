#pragma once
// Icon 128, the program's icon, at every size of the icon theme (16 to 256
// pixels), drawn from its SVG at build time.

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

namespace pelorinpr {

wxIconBundle ProgramIcons();
// The icon at `size` pixels, else at the next size up, else the largest.
wxBitmap ProgramIconBitmap(int size);

}  // namespace pelorinpr
