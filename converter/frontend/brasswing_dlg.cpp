/*
 * Runs a batch conversion from a dialog, one file per timer tick on the window's own thread.
 * Proceed copies the controls into the members, and StartBatch collects the files and starts the
 * timer. OnTimer then takes and converts the next file, and closes the dialog once none is left.
 * m_bStarted keeps a second Proceed from starting the batch again.
 */
#include "brasswing_dlg.h"

#include "about_dlg.h"
#include "config_dlg.h"
#include "scene_file_search.h"
#include "single_file_mode.h"
#include "wx_resources.h"

#include "converter/pipeline/compiler_settings.h"
#include "converter/res/resource.h"
#include "converter/res/string_table.h"

#include "platform/message_box.h"

namespace brasswing {

wxBEGIN_EVENT_TABLE(CBrasswingDlg, CDialog)
    EVT_TIMER(CBrasswingDlg::kBatchTimer, CBrasswingDlg::OnTimer)
    EVT_BUTTON(wxID_OK, CBrasswingDlg::OnBnClickedOk)
    EVT_BUTTON(wxID_CANCEL, CBrasswingDlg::OnBnClickedCancel)
    EVT_BUTTON(res::kProceedButton, CBrasswingDlg::OnBnClickedProceed)
    EVT_BUTTON(res::kConfigureButton, CBrasswingDlg::OnBnClickedConfigure)
wxEND_EVENT_TABLE()

CBrasswingDlg::CBrasswingDlg() : CDialog(res::kDialogBatch), m_hIcon(LoadIcon(res::kIconMain)), m_timer(this, kBatchTimer) {}

// One list of pairs serves both directions: UpdateData(true) reads the controls into the members,
// UpdateData(false) shows the members.
void CBrasswingDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, res::kFolderEdit, m_strFolder);
    DDX_Check(dx, res::kRecurseCheck, m_bRecurse);
    DDX_Text(dx, res::kCurrentFileText, m_strCurrentFile);
    DDX_Control(dx, res::kProgressBar, m_progress);
}

bool CBrasswingDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const std::string about = res::LoadResourceString(res::kStringAbout);
    if (!about.empty()) {
        GetSystemMenu()->AppendSeparator();
        GetSystemMenu()->Append(ToWxId(res::kCommandAbout), ToWxString(about));
    }
    SetIcons(m_hIcon);
    return true;
}

void CBrasswingDlg::OnSysCommand(int id) {
    // The low four bits of the id are ignored, so 0x1234 is compared as 0x1230. kCommandAbout can
    // match only if its own low four bits are zero.
    if ((id & 0xFFF0) == res::kCommandAbout) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(id);
    }
}

void CBrasswingDlg::OnBnClickedOk(wxCommandEvent&) { OnOK(); }

void CBrasswingDlg::OnBnClickedCancel(wxCommandEvent&) { OnCancel(); }

void CBrasswingDlg::OnBnClickedProceed(wxCommandEvent&) {
    if (m_bStarted != 0) return;
    m_bStarted = 1;
    if (wxWindow* proceed = GetDlgItem(res::kProceedButton)) proceed->Disable();
    // Must come before StartBatch, which reads the folder and the check box from the members.
    UpdateData(true);
    StartBatch();
}

void CBrasswingDlg::StartBatch() {
    if (!IsCompilerConfigured()) {
        platform::AfxMessageBox(kCompilerNotConfiguredText);
        return;
    }
    m_batch.Start(m_strFolder, m_bRecurse != 0);
    if (m_batch.Files().empty()) {
        // Closing here would pass for a batch done; the user may correct the folder instead.
        platform::AfxMessageBox(NoSceneFilesText(m_strFolder));
        // Without this reset the guard in OnBnClickedProceed would ignore the next click.
        m_bStarted = 0;
        if (wxWindow* proceed = GetDlgItem(res::kProceedButton)) proceed->Enable();
        return;
    }
    // The upper bound is read only after Start has filled the list.
    m_progress.SetRange(m_batch.RangeUpper());
    m_progress.SetPos(0);
    m_timer.Start(10);
}

void CBrasswingDlg::OnTimer(wxTimerEvent&) {
    // A tick that comes after the dialog has ended, or while the batch holds ticks back, must not
    // take a file: TakeNext would use up an entry.
    if (HasEnded() || m_batch.HoldsBackTicks()) return;
    std::string path;
    int position = 0;
    if (!m_batch.TakeNext(path, position)) {
        // Stopped before closing, so that no further tick is due for a dialog that is ending.
        m_timer.Stop();
        OnCancel();
        return;
    }
    m_progress.SetPos(position);
    m_strCurrentFile = path;
    UpdateData(false);
    // The job blocks the thread; the file's name should be on screen meanwhile.
    Update();
    m_batch.Convert(path);
    // CallAfter queues the call for the event loop, so the batch hears of it only after this
    // handler has returned, not straight after the conversion.
    CallAfter([this] { m_batch.LoopCaughtUp(); });
}

void CBrasswingDlg::OnBnClickedConfigure(wxCommandEvent&) {
    CConfigDlg dlg;
    dlg.m_strCompilerPath = GetCompilerPath();
    // The path is stored only on OK; any other way out leaves the setting as it was.
    if (dlg.DoModal() == res::kIdOk) SetCompilerPath(dlg.m_strCompilerPath);
}

}  // namespace brasswing
