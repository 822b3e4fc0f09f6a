/*
 * Shows a ready-made report in a read-only text control and copies it to the clipboard on request.
 * The control holds the only copy of the text, so Text and OnCopy both read it back from there.
 */
#include "scene_info_dialog.h"

#include "string_table.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace pelorinpr {

CSceneInfoDlg::CSceneInfoDlg(wxWindow* parent, const std::string& text)
    : wxDialog(parent, wxID_ANY, kSceneInfoTitle, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_text = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(text), wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    m_text->ShowPosition(0);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const int lineHeight = m_text->GetCharHeight();
    // One line more than the newlines counted, kept between 10 and 30: a text with 3 newlines gets
    // room for 10 lines, one with 50 gets 30 and scrolls.
    m_text->SetMinSize(wxSize(m_text->GetCharWidth() * 60, lineHeight * std::clamp(lines + 1, 10, 30)));

    auto* copy = new wxButton(this, wxID_COPY, kSceneInfoCopyButton);
    auto* close = new wxButton(this, wxID_CLOSE, kSceneInfoCloseButton);
    copy->Bind(wxEVT_BUTTON, &CSceneInfoDlg::OnCopy, this);
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CLOSE); });
    // Makes the Escape key act as the Close button, so both end the dialog with wxID_CLOSE.
    SetEscapeId(wxID_CLOSE);

    // Copy at the start of the row, Close at its end.
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(copy);
    buttons->AddStretchSpacer();
    buttons->Add(close);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_text, 1, wxEXPAND | wxALL, 8);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(sizer);
    close->SetDefault();
    close->SetFocus();
}

std::string CSceneInfoDlg::Text() const { return m_text->GetValue().utf8_string(); }

void CSceneInfoDlg::OnCopy(wxCommandEvent&) {
    if (!wxTheClipboard->Open()) return;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(m_text->GetValue()));
    wxTheClipboard->Close();
}

}  // namespace pelorinpr
