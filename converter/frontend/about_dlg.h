#pragma once

#include "dialog.h"

#include "converter/res/resource.h"

namespace brasswing {

// The About box: the program's icon, name and version, and OK.
class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(res::kDialogAbout) {}
};

}  // namespace brasswing
