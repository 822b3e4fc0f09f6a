#pragma once
// Dialog 100, the About box: icon, program name and version, OK.

#include <wx/dialog.h>

namespace pelorinpr {

class CAboutDlg : public wxDialog {
public:
    CAboutDlg();
    int DoModal() { return ShowModal(); }
};

}  // namespace pelorinpr
