#pragma once
// The Scene Information dialog: the report as plain text the author can
// read, select and copy, with a button that copies all of it.

#include <wx/dialog.h>

#include <string>

class wxTextCtrl;

namespace pelorinpr {

class CSceneInfoDlg : public wxDialog {
public:
    CSceneInfoDlg(wxWindow* parent, const std::string& text);

    // The text shown, as the Copy button puts it on the clipboard.
    std::string Text() const;

private:
    void OnCopy(wxCommandEvent& event);

    wxTextCtrl* m_text = nullptr;
};

}  // namespace pelorinpr
