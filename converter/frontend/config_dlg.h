#pragma once
// The compiler path dialog: shows the path it is given and, on OK, holds the
// text exactly as the user left it.

#include "dialog.h"

#include <string>

namespace brasswing {

class CConfigDlg : public CDialog {
public:
    CConfigDlg();

    std::string m_strCompilerPath;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

}  // namespace brasswing
