/*
 * Turns the PNG images embedded in the program into wx bitmaps and icons. A single bitmap is
 * chosen by walking the table upwards, and the bundle takes in every entry; both decode afresh at
 * each call.
 */
#include "program_icon.h"

#include "program_icon_data.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <iterator>

namespace pelorinpr {
namespace {

struct EmbeddedIcon {
    int size;
    // Points at the embedded bytes, which are not owned and last as long as the program.
    const unsigned char* png;
    std::size_t length;
};

// Smallest first.
constexpr EmbeddedIcon kIcons[] = {
    {16, kProgramIcon16, sizeof kProgramIcon16},    {22, kProgramIcon22, sizeof kProgramIcon22},
    {24, kProgramIcon24, sizeof kProgramIcon24},    {32, kProgramIcon32, sizeof kProgramIcon32},
    {48, kProgramIcon48, sizeof kProgramIcon48},    {64, kProgramIcon64, sizeof kProgramIcon64},
    {128, kProgramIcon128, sizeof kProgramIcon128}, {256, kProgramIcon256, sizeof kProgramIcon256},
};

// Decoded with a handler of our own, so nothing depends on which image
// handlers the program has registered.
wxBitmap FromPng(const EmbeddedIcon& icon) {
    wxMemoryInputStream in(icon.png, icon.length);
    wxPNGHandler png;
    wxImage image;
    // The false keeps wx from reporting a decoding error; the caller gets an invalid bitmap
    // instead.
    return png.LoadFile(&image, in, false) ? wxBitmap(image) : wxBitmap();
}

}  // namespace

wxBitmap ProgramIconBitmap(int size) {
    for (const EmbeddedIcon& icon : kIcons) {
        // Relies on the ascending order: 40 gives the 48 pixel icon, and 300 falls through to the
        // 256 one.
        if (icon.size >= size) return FromPng(icon);
    }
    return FromPng(std::end(kIcons)[-1]);
}

wxIconBundle ProgramIcons() {
    wxIconBundle icons;
    for (const EmbeddedIcon& embedded : kIcons) {
        wxIcon icon;
        icon.CopyFromBitmap(FromPng(embedded));
        icons.AddIcon(icon);
    }
    return icons;
}

}  // namespace pelorinpr
