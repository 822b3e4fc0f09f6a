#include "rebar.h"

#include <wx/settings.h>

namespace pelorinpr {
namespace {

// The height of a bar without bands: its band borders only.
constexpr int kEmptyBarHeight = 4;

}  // namespace

bool CReBar::Create(wxWindow* parent, wxWindowID id) {
    if (!wxWindow::Create(parent, id, wxDefaultPosition, wxSize(-1, kEmptyBarHeight), wxBORDER_NONE)) return false;
    SetMinSize(wxSize(-1, kEmptyBarHeight));
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    return true;
}

}  // namespace pelorinpr
