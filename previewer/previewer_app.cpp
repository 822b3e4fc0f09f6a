/*
 * Runs the program from the display check to wx's cleanup. RunPreviewer drives wx's start-up steps
 * itself, so that each failure ends in its own exit status. InitInstance, reached through
 * CallOnInit, creates the frame and hands it the scene path before showing it.
 */
#include "previewer_app.h"

#include "previewer/about_dlg.h"
#include "previewer/command_ids.h"
#include "previewer/main_frame.h"
#include "previewer/res/strings.h"
#include "previewer/scene_path_text.h"

#include "platform/gui/display.h"

#include <cstdio>
#include <cstdlib>

namespace pelorinpr {

wxBEGIN_EVENT_TABLE(CPreviewerApp, wxApp)
    EVT_MENU(WxId(ID_APP_ABOUT), CPreviewerApp::OnAppAbout)
    EVT_MENU(WxId(ID_APP_EXIT), CPreviewerApp::OnAppExit)
wxEND_EVENT_TABLE()

CPreviewerApp::CPreviewerApp(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {
    SetAppDisplayName(kApplicationTitle);
}

bool CPreviewerApp::InitInstance() {
    SetVendorName(kRegistryKey);
    auto* frame = new CMainFrame;
    SetTopWindow(frame);
    // On failure the frame is first taken back as top window, so that wx keeps no pointer to it
    // once deleted.
    if (!frame->LoadFrame()) {
        SetTopWindow(nullptr);
        delete frame;
        std::fputs("pelorinpr: cannot create the main window\n", stderr);
        m_exitStatus = kExitNoFrame;
        return false;
    }
    // Argument 0 is the program's own name; without a further one the path starts out empty.
    m_strStartPath = m_arguments.size() > 1 ? m_arguments[1] : std::string();
    m_strStartPath = TrimScenePath(m_strStartPath);
    frame->SetScenePath(m_strStartPath);
    frame->Show();
    frame->Update();
    return true;
}

void CPreviewerApp::OnAppAbout(wxCommandEvent&) {
    // Another program can send About as often as it likes, each one arriving
    // in the open box's modal loop: they show the box already open.
    if (m_about != nullptr) {
        m_about->Raise();
        return;
    }
    CAboutDlg about;
    m_about = &about;
    about.DoModal();
    m_about = nullptr;
}

void CPreviewerApp::OnAppExit(wxCommandEvent&) {
    // Close sends the frame a close event, so Exit takes the same way out as the window's close
    // button.
    if (wxWindow* main = GetTopWindow()) main->Close();
}

int RunPreviewer(int argc, char** argv) {
    if (!platform::HasDisplay()) {
        std::fputs("pelorinpr: no display (DISPLAY is not set); the previewer needs one\n", stderr);
        return kExitNoDisplay;
    }
    // Set before wxEntryStart, which uses an application object that is already there.
    wxApp::SetInstance(new CPreviewerApp(std::vector<std::string>(argv, argv + argc)));
    // On failure wx has already deleted the application object.
    if (!wxEntryStart(argc, argv)) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "pelorinpr: cannot open the display %s\n", display != nullptr ? display : "");
        return kExitNoDisplay;
    }
    auto* app = static_cast<CPreviewerApp*>(wxTheApp);
    const bool started = app->CallOnInit();
    // Read now, since wxEntryCleanup deletes the application object. When start-up fails this is
    // the status returned, and neither OnRun nor OnExit runs.
    int status = app->ExitStatus();
    if (started) {
        status = app->OnRun();
        app->OnExit();
    }
    wxEntryCleanup();
    return status;
}

}  // namespace pelorinpr
