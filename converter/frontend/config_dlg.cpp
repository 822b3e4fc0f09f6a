/*
 * Binds one edit box to m_strCompilerPath; the base class's UpdateData triggers the exchange.
 */
#include "config_dlg.h"

#include "converter/res/resource.h"

namespace brasswing {

CConfigDlg::CConfigDlg() : CDialog(res::kDialogConfig) {}

void CConfigDlg::DoDataExchange(CDataExchange& dx) { DDX_Text(dx, res::kCompilerPathEdit, m_strCompilerPath); }

}  // namespace brasswing
