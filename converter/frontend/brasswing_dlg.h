#pragma once
// The batch conversion dialog: a folder, whether sub-folders count, and
// Proceed, which converts every scene file found, one per timer tick, and
// closes the dialog when the list is used up.

#include "dialog.h"
#include "progress_ctrl.h"
#include "scene_batch.h"

#include <wx/iconbndl.h>
#include <wx/timer.h>

#include <string>

namespace brasswing {

class CBrasswingDlg : public CDialog {
public:
    static constexpr int kBatchTimer = 666;

    CBrasswingDlg();

    bool OnInitDialog() override;
    void OnSysCommand(int id) override;

    void OnTimer(wxTimerEvent& event);
    void OnBnClickedOk(wxCommandEvent& event);
    void OnBnClickedCancel(wxCommandEvent& event);
    void OnBnClickedProceed(wxCommandEvent& event);
    void OnBnClickedConfigure(wxCommandEvent& event);

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    friend class CBrasswingDlgTestAccess;

    void StartBatch();

    wxIconBundle m_hIcon;
    int m_bStarted = 0;
    // The file list, the next entry (m_posNext) and the count taken (m_nTaken).
    CSceneBatch m_batch;
    std::string m_strFolder;
    int m_bRecurse = 0;
    std::string m_strCurrentFile;
    CProgressCtrl m_progress;
    wxTimer m_timer;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace brasswing
