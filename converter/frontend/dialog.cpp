/*
 * Builds a wx dialog from a resource template and runs it modally with numeric command results.
 * DoModal creates the window if needed, enters the loop and returns the id given to EndDialog.
 * Keys, the close box and buttons are turned into button events that the event table routes to
 * OnOK or OnCancel. Running dialogs are kept on a shared stack, because an outer loop can end only
 * after the loops inside it have returned.
 */
#include "dialog.h"

#include "platform/gui/bordered_gauge.h"

#include "wx_resources.h"

#include "converter/res/resource.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/font.h>
#include <wx/gauge.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace brasswing {
namespace {

// The dialogs whose modal loops are running, innermost last.
std::vector<CDialog*> g_modalDialogs;

// The constructor keeps this reference for the dialog's lifetime, so the template has to outlive
// the dialog.
const res::DialogTemplate& TemplateOf(int templateId) {
    const res::DialogTemplate* dialog = res::FindDialogTemplate(templateId);
    if (dialog == nullptr) throw std::invalid_argument("no dialog template " + std::to_string(templateId));
    return *dialog;
}

// The constructor passes m_template here, so that member must stay declared ahead of
// m_defaultCommand. The first default button in template order wins.
int DefaultCommandOf(const res::DialogTemplate& dialog) {
    for (const res::ControlTemplate& control : dialog.controls) {
        if (control.kind == res::ControlKind::DefaultPushButton) return control.id;
    }
    return res::kIdOk;
}

}  // namespace

wxBEGIN_EVENT_TABLE(CDialog, wxDialog)
    EVT_CHAR_HOOK(CDialog::OnCharHook)
    EVT_CLOSE(CDialog::OnClose)
    EVT_CONTEXT_MENU(CDialog::OnContextMenu)
    EVT_MENU(wxID_ANY, CDialog::OnMenuCommand)
    EVT_BUTTON(wxID_OK, CDialog::OnOkCommand)
    EVT_BUTTON(wxID_CANCEL, CDialog::OnCancelCommand)
wxEND_EVENT_TABLE()

CDialog::CDialog(int templateId) : m_template(TemplateOf(templateId)), m_defaultCommand(DefaultCommandOf(m_template)) {
    m_systemMenu.Append(ToWxId(res::kCommandClose), "&Close");
}

// The stack entry is removed before the outer dialog is looked at, so back() is then the dialog
// whose loop has become innermost again and may carry out an end it had to put off.
int CDialog::DoModal() {
    if (GetHandle() == nullptr) Create();
    g_modalDialogs.push_back(this);
    // OnInitDialog may already have called EndDialog; the result is then set and the loop is never
    // entered.
    const int code = HasEnded() ? wxID_NONE : ShowModal();
    g_modalDialogs.pop_back();
    // Fills in a result only if the loop ended without EndDialog; otherwise the id stored there
    // stands.
    if (!HasEnded()) m_nResult = FromWxId(code);
    if (!g_modalDialogs.empty()) g_modalDialogs.back()->FinishPendingEnd();
    return m_nResult;
}

void CDialog::Create() {
    BuildFromTemplate();
    // An OnInitDialog override that sets the focus itself returns false, so that its choice is not
    // replaced.
    if (OnInitDialog()) FocusFirstTabStop();
}

void CDialog::BuildFromTemplate() {
    long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
    // An app window stands on its own in the taskbar instead of belonging to another window.
    if (m_template.appWindow) style |= wxDIALOG_NO_PARENT;
    // The qualified name is needed: CDialog::Create hides the base class's function.
    wxDialog::Create(nullptr, wxID_ANY, ToWxString(m_template.caption), wxDefaultPosition, wxDefaultSize, style);
    // Dialog units follow the font, so it is set before anything is placed.
    SetFont(wxFont(wxFontInfo(m_template.pointSize).Family(wxFONTFAMILY_SWISS)));
    SetClientSize(ConvertDialogToPixels(wxSize(m_template.cx, m_template.cy)));
    for (const res::ControlTemplate& control : m_template.controls) CreateControl(control);
    Centre();
}

// The controls are created with new and not kept here, because the parent window owns and deletes
// its children. Positions and sizes come in dialog units, so the font has to be set by now.
void CDialog::CreateControl(const res::ControlTemplate& control) {
    const wxPoint position = ConvertDialogToPixels(wxPoint(control.x, control.y));
    const wxSize size = ConvertDialogToPixels(wxSize(control.cx, control.cy));
    const int id = ToWxId(control.id);
    const wxString text = ToWxString(control.text);
    switch (control.kind) {
        case res::ControlKind::Label:
            // Without wxST_NO_AUTORESIZE a later SetLabel, as in DDX_Text, would resize the
            // control away from its template size.
            new wxStaticText(this, id, text, position, size, wxALIGN_LEFT | wxST_NO_AUTORESIZE);
            break;
        // The text is set afterwards through SetLabelText, which shows '&' literally; the
        // constructor would take the '&' in "A&B" as a mnemonic mark.
        case res::ControlKind::LabelNoPrefix:
            (new wxStaticText(this, id, wxString(), position, size, wxALIGN_LEFT | wxST_NO_AUTORESIZE))->SetLabelText(text);
            break;
        case res::ControlKind::Edit:
            new wxTextCtrl(this, id, text, position, size);
            break;
        case res::ControlKind::CheckBox: {
            auto* box = new wxCheckBox(this, id, text, position, size);
            // GTK cannot draw a check box lower than its indicator needs; it
            // grows about its centre, so its text stays on the template's line.
            const int needed = box->GetBestSize().y;
            // With a height of 20, a needed height of 26 and a top at 40, the box moves up by 3 to
            // 37 and its centre stays at 50.
            if (needed > size.y) box->SetSize(position.x, position.y - (needed - size.y) / 2, size.x, needed);
            break;
        }
        case res::ControlKind::PushButton:
            new wxButton(this, id, text, position, size);
            break;
        case res::ControlKind::DefaultPushButton:
            (new wxButton(this, id, text, position, size))->SetDefault();
            break;
        case res::ControlKind::ProgressBar:
            platform::FillBoxWithProgressBar(*new wxGauge(this, id, 100, position, size));
            break;
        case res::ControlKind::Icon:
            new wxStaticBitmap(this, id, LoadIcon(control.icon).GetIcon(size), position, size);
            break;
    }
}

// Children are tried in creation order, so the order of the controls in the template decides which
// gets the focus.
void CDialog::FocusFirstTabStop() {
    for (wxWindow* child : GetChildren()) {
        if (child->IsFocusable()) {
            child->SetFocus();
            return;
        }
    }
}

void CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
}

// Gives null when no window in the dialog has the id.
wxWindow* CDialog::GetDlgItem(int id) const { return FindWindow(ToWxId(id)); }

// The result is stored first in every case. Without a running loop the window is only hidden, and
// DoModal later sees from HasEnded that it need not start one. With dialog A running B inside it,
// A's EndDialog(2) only marks A; when B's DoModal has popped B, it calls A's FinishPendingEnd,
// which ends A with 2.
void CDialog::EndDialog(int result) {
    m_nResult = result;
    if (!IsModal()) {
        Hide();
    } else if (g_modalDialogs.back() == this) {
        EndModal(ToWxId(result));
    } else {
        // The toolkit cannot end a loop that another modal loop runs inside;
        // this one ends as soon as the inner dialog has returned.
        m_bEndPending = true;
    }
}

void CDialog::FinishPendingEnd() {
    if (!m_bEndPending) return;
    // Cleared first so that a put-off end is carried out once.
    m_bEndPending = false;
    EndModal(ToWxId(m_nResult));
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

// The values are saved before the loop ends, so the caller of DoModal can read them from the
// members.
void CDialog::OnOK() {
    UpdateData(true);
    EndDialog(res::kIdOk);
}

// No UpdateData here: the members keep what they held before the user's edits.
void CDialog::OnCancel() { EndDialog(res::kIdCancel); }

void CDialog::OnSysCommand(int id) {
    // Close raises a close event, which OnClose turns into Cancel, so the menu item and the close
    // box share one path.
    if (id == res::kCommandClose) Close();
}

void CDialog::DoDataExchange(CDataExchange&) {}

// The event is handled before this returns. For example kIdCancel becomes wxID_CANCEL, which the
// event table sends to OnCancelCommand and so to the virtual OnCancel.
void CDialog::SendCommand(int id) {
    wxCommandEvent command(wxEVT_BUTTON, ToWxId(id));
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}

void CDialog::ShowSystemMenu(const wxPoint& where) { PopupMenu(&m_systemMenu, where); }

int CDialog::EnterCommand() const {
    const wxWindow* focus = FindFocus();
    // The parent test leaves out buttons in other windows or nested inside a child; Enter then
    // falls back to the default command.
    if (dynamic_cast<const wxButton*>(focus) != nullptr && focus->GetParent() == this) return FromWxId(focus->GetId());
    return m_defaultCommand;
}

// The hook sees a key before the focused control does. Returning without Skip consumes the key;
// the Skip at the end lets others, such as letters or a plain F10, reach the control.
void CDialog::OnCharHook(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            SendCommand(EnterCommand());
            return;
        case WXK_ESCAPE:
            SendCommand(res::kIdCancel);
            return;
        case WXK_MENU:
            ShowSystemMenu(wxPoint(0, 0));
            return;
        case WXK_F10:
            if (event.GetModifiers() == wxMOD_SHIFT) {
                ShowSystemMenu(wxPoint(0, 0));
                return;
            }
            break;
        default:
            break;
    }
    event.Skip();
}

// The event is not skipped, so closing goes through Cancel alone and an OnCancel override can keep
// the dialog open.
void CDialog::OnClose(wxCloseEvent&) { SendCommand(res::kIdCancel); }

void CDialog::OnContextMenu(wxContextMenuEvent& event) {
    const wxPoint where = event.GetPosition();
    // A menu asked for by keyboard has no position and opens at the client area's corner; a mouse
    // position is in screen coordinates, while PopupMenu expects client ones.
    ShowSystemMenu(where == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(where));
}

// Bound to wxID_ANY, so items a derived dialog adds to GetSystemMenu also arrive in OnSysCommand,
// under their original ids.
void CDialog::OnMenuCommand(wxCommandEvent& event) { OnSysCommand(FromWxId(event.GetId())); }

void CDialog::OnOkCommand(wxCommandEvent&) { OnOK(); }

void CDialog::OnCancelCommand(wxCommandEvent&) { OnCancel(); }

}  // namespace brasswing
