#include "about_dlg.h"

#include "command_ids.h"
#include "program_icon.h"
#include "string_table.h"

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace pelorinpr {
namespace {

// The icon control shows the icon at its own size, as a static icon does.
constexpr int kIconPixels = 32;

}  // namespace

// Positions and sizes are the dialog template's, in dialog units of the
// dialog's font.
CAboutDlg::CAboutDlg()
    : wxDialog(nullptr, wxID_ANY, kAboutCaption, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
    SetClientSize(ConvertDialogToPixels(wxSize(235, 55)));
    new wxStaticBitmap(this, wxID_ANY, ProgramIconBitmap(kIconPixels), ConvertDialogToPixels(wxPoint(11, 17)),
                       wxSize(kIconPixels, kIconPixels));
    auto* text = new wxStaticText(this, wxID_ANY, wxEmptyString, ConvertDialogToPixels(wxPoint(40, 10)),
                                  ConvertDialogToPixels(wxSize(119, 8)), wxST_NO_AUTORESIZE);
    text->SetLabelText(kAboutText);
    auto* ok = new wxButton(this, WxId(IDOK), kOkButton, ConvertDialogToPixels(wxPoint(178, 7)),
                            ConvertDialogToPixels(wxSize(50, 14)));
    ok->SetDefault();
    ok->SetFocus();
}

}  // namespace pelorinpr
