#include "program_icon.h"

#include "program_icon_data.h"

#include <wx/image.h>
#include <wx/mstream.h>

namespace pelorinpr {
namespace {

// Decoded with a handler of our own, so nothing depends on which image
// handlers the program has registered.
wxBitmap FromPng(const unsigned char* data, std::size_t size) {
    wxMemoryInputStream in(data, size);
    wxPNGHandler png;
    wxImage image;
    return png.LoadFile(&image, in, false) ? wxBitmap(image) : wxBitmap();
}

}  // namespace

wxBitmap ProgramIconBitmap(int size) {
    switch (size) {
        case 16: return FromPng(kProgramIcon16, sizeof kProgramIcon16);
        case 32: return FromPng(kProgramIcon32, sizeof kProgramIcon32);
        default: return FromPng(kProgramIcon48, sizeof kProgramIcon48);
    }
}

wxIconBundle ProgramIcons() {
    wxIconBundle icons;
    for (const int size : {16, 32, 48}) {
        wxIcon icon;
        icon.CopyFromBitmap(ProgramIconBitmap(size));
        icons.AddIcon(icon);
    }
    return icons;
}

}  // namespace pelorinpr
