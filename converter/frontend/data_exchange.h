#pragma once
// Moving values between a dialog's members and its controls, in one
// direction per call: into the controls, or (save) out of them.

#include <string>

namespace brasswing {

class CDialog;
class CProgressCtrl;

class CDataExchange {
public:
    CDataExchange(CDialog& dialog, bool saveAndValidate) : m_pDlgWnd(&dialog), m_bSaveAndValidate(saveAndValidate) {}

    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;
};

// An edit box's text or a static control's label.
void DDX_Text(CDataExchange& dx, int id, std::string& value);
// A check box's state: 0 or 1.
void DDX_Check(CDataExchange& dx, int id, int& value);
// Attaches the control object to the dialog's progress bar, once.
void DDX_Control(CDataExchange& dx, int id, CProgressCtrl& control);

}  // namespace brasswing
