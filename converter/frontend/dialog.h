#pragma once
// A dialog built from one of the converter's templates and run the way the
// original framework ran dialogs: Enter sends the focused push button's
// command or else the default button's (OK when there is none), Esc and the
// close box send Cancel, and the command that ends the dialog is what
// DoModal returns.

#include "data_exchange.h"

#include "converter/res/dialog_templates.h"

#include <wx/dialog.h>
#include <wx/menu.h>

namespace brasswing {

class CDialog : public wxDialog {
public:
    explicit CDialog(int templateId);

    // Builds, initialises and runs the dialog in a modal loop; the result is
    // the original id of the command that ended it (OK 1, Cancel 2).
    int DoModal();
    // Builds the window from its template and initialises it, without a loop.
    void Create();

    // Runs the data exchange; save takes the controls' values into the members.
    void UpdateData(bool saveAndValidate = true);
    wxWindow* GetDlgItem(int id) const;
    // The window menu's stand-in: GTK offers no window menu a program can
    // extend, so this one opens on a right click and on the Menu key.
    wxMenu* GetSystemMenu() { return &m_systemMenu; }

    void EndDialog(int result);
    bool HasEnded() const { return m_nResult != kNotEnded; }
    int Result() const { return m_nResult; }

    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnSysCommand(int id);

    // The command of a control, a key or the close box, as the dialog manager sends it.
    void SendCommand(int id);

protected:
    virtual void DoDataExchange(CDataExchange& dx);

private:
    static constexpr int kNotEnded = -1;

    void BuildFromTemplate();
    void CreateControl(const res::ControlTemplate& control);
    void FocusFirstTabStop();
    void ShowSystemMenu(const wxPoint& where);
    int EnterCommand() const;
    void FinishPendingEnd();

    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void OnOkCommand(wxCommandEvent& event);
    void OnCancelCommand(wxCommandEvent& event);

    const res::DialogTemplate& m_template;
    wxMenu m_systemMenu;
    int m_defaultCommand;
    int m_nResult = kNotEnded;
    bool m_bEndPending = false;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace brasswing
