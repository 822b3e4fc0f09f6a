/*
 * Copies single values between a dialog's members and its wx controls. CDialog::UpdateData makes
 * the CDataExchange, whose m_bSaveAndValidate picks the direction, and the dialog's DoDataExchange
 * passes it to these functions. The controls must already exist, since each id is looked up in the
 * live window.
 */
#include "data_exchange.h"

#include "dialog.h"
#include "progress_ctrl.h"
#include "wx_resources.h"

#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/textentry.h>

namespace brasswing {

void DDX_Text(CDataExchange& dx, int id, std::string& value) {
    wxWindow* control = dx.m_pDlgWnd->GetDlgItem(id);
    // wxTextEntry is a mix-in outside the wxWindow hierarchy, so only a dynamic_cast can reach it;
    // null means a control that has just a label.
    auto* entry = dynamic_cast<wxTextEntry*>(control);
    if (dx.m_bSaveAndValidate) {
        value = FromWxString(entry != nullptr ? entry->GetValue() : control->GetLabel());
    } else if (entry != nullptr) {
        // ChangeValue sends no text-changed event, which SetValue would.
        entry->ChangeValue(ToWxString(value));
    } else {
        control->SetLabel(ToWxString(value));
    }
}

void DDX_Check(CDataExchange& dx, int id, int& value) {
    auto* box = static_cast<wxCheckBox*>(dx.m_pDlgWnd->GetDlgItem(id));
    if (dx.m_bSaveAndValidate) {
        value = box->GetValue() ? 1 : 0;
    } else {
        box->SetValue(value != 0);
    }
}

void DDX_Control(CDataExchange& dx, int id, CProgressCtrl& control) {
    // Later exchanges in either direction keep the gauge attached first.
    if (!control.IsAttached()) control.Attach(static_cast<wxGauge*>(dx.m_pDlgWnd->GetDlgItem(id)));
}

}  // namespace brasswing
