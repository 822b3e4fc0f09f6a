#pragma once
// The bar along the top of the frame. The program never adds a band to it, so
// it is a thin strip that takes no focus.

#include <wx/window.h>

namespace pelorinpr {

class CReBar : public wxWindow {
public:
    bool Create(wxWindow* parent, wxWindowID id);
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

}  // namespace pelorinpr
