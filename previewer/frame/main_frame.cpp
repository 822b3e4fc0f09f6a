#include "main_frame.h"

#include "command_ids.h"
#include "display_text.h"
#include "file_commands.h"
#include "previewer_settings.h"
#include "main_menu.h"
#include "program_icon.h"
#include "string_table.h"
#include "scene_info.h"
#include "scene_path_text.h"
#include "settings_store.h"
#include "standard_error.h"

#include "platform/gui/x11_window_tag.h"

#include <wx/sizer.h>


namespace pelorinpr {

wxIMPLEMENT_CLASS(CMainFrame, wxFrame);

wxBEGIN_EVENT_TABLE(CMainFrame, wxFrame)
    EVT_SET_FOCUS(CMainFrame::OnSetFocus)
    EVT_SIZE(CMainFrame::OnSize)
    EVT_CLOSE(CMainFrame::OnClose)
    EVT_MENU(WxId(ID_FILE_RELOAD), CMainFrame::OnFileReload)
    EVT_MENU(WxId(ID_FILE_RELOAD_ON_CHANGE), CMainFrame::OnFileReloadOnChange)
    EVT_MENU(WxId(ID_EDIT_COPY), CMainFrame::OnAcceleratorCommand)
    EVT_MENU(WxId(ID_EDIT_CUT), CMainFrame::OnAcceleratorCommand)
    EVT_MENU(WxId(ID_EDIT_PASTE), CMainFrame::OnAcceleratorCommand)
    EVT_MENU(WxId(ID_EDIT_UNDO), CMainFrame::OnAcceleratorCommand)
    EVT_MENU(WxId(ID_NEXT_PANE), CMainFrame::OnAcceleratorCommand)
    EVT_MENU(WxId(ID_PREV_PANE), CMainFrame::OnAcceleratorCommand)
wxEND_EVENT_TABLE()

CMainFrame::~CMainFrame() { OnDestroy(); }

bool CMainFrame::LoadFrame() {
    if (!Create(nullptr, wxID_ANY, kFrameTitle, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE)) return false;
    SetMenuBar(CreateMainMenu());
    SetAcceleratorTable(CreateMainAccelerators());
    SetIcons(ProgramIcons());
    return OnCreate() == 0;
}

int CMainFrame::OnCreate() {
    if (!m_wndView.Create(this, WxId(AFX_IDW_PANE_FIRST), wxBORDER_SIMPLE)) return -1;
    if (!m_wndReBar.Create(this, WxId(AFX_IDW_REBAR))) return -1;
    auto* layout = new wxBoxSizer(wxVERTICAL);
    layout->Add(&m_wndReBar, 0, wxEXPAND);
    layout->Add(&m_wndView, 1, wxEXPAND);
    SetSizer(layout);
    // Below the client area, so the view still fills the rest. Menu prompts
    // stay off it: it tells about reloads only.
    CreateStatusBar(1);
    SetStatusBarPane(-1);
    platform::SetX11WindowTag(*this, kWindowTagProperty, PREVIEWER_WINDOW_TAG);
    m_problemsConsole = std::make_unique<CProblemsConsole>(*this, m_wndView);
    m_reloadOnChange = std::make_unique<CReloadOnChange>(
        m_wndView, [this](const wxString& text) { m_problemsConsole->SetReloadStatus(text); });
    SetReloadOnChange(ReadReloadOnChange());
    InstallFileCommands(*this);
    m_viewCommands = std::make_unique<CViewCommands>(*this, m_wndView);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowSceneInformation(*this); }, WxId(ID_VIEW_SCENE_INFO));
    m_networkSetting = std::make_unique<CNetworkSetting>(*this, m_wndView);
    m_pickCommands = std::make_unique<CPickCommands>(*this, m_wndView, *m_problemsConsole);
    m_inspectionCommands = std::make_unique<CInspectionCommands>(*this, m_wndView);

    // Commands are posted, as another program's messages were: each runs from
    // the event loop, so one that opens a modal dialog does not hold the
    // endpoint, and none outlives the frame.
    std::string error;
    m_endpoint = platform::WxCommandEndpoint::Open(
        PREVIEWER_WINDOW_TAG,
        [this](platform::CommandPair pair) { CallAfter([this, pair] { OnCommand(pair.wParam, pair.lParam); }); },
        error);
    if (!m_endpoint) TellOnStandardError("no reload from other programs: " + error);
    return 0;
}

void CMainFrame::SetScenePath(const std::string& path) {
    SetTitle(DisplayText(TitleForScenePath(path)));
    m_wndView.SetScenePath(path);
}

bool CMainFrame::OnCommand(std::uint32_t wParam, std::int32_t lParam) {
    if (wParam == EXTERNAL_RELOAD_CODE && lParam == static_cast<std::int32_t>(EXTERNAL_RELOAD_CODE)) {
        SetScenePath(ReadSetting(Setting::ScenePath).value_or(""));
        m_wndView.ReloadScene();
    }
    return RouteCommand(wParam, lParam);
}

bool CMainFrame::RouteCommand(std::uint32_t wParam, std::int32_t lParam) {
    // The low word is the command id. A non-zero lParam named the control
    // window that sent it, and no window of ours has a handle that another
    // program could name, so such a pair finds no handler.
    const auto id = FindWxId(static_cast<int>(wParam & 0xFFFF));
    if (lParam != 0 || !id) return false;
    wxCommandEvent event(wxEVT_MENU, *id);
    event.SetEventObject(this);
    return ProcessWindowEvent(event);
}

bool CMainFrame::TryBefore(wxEvent& event) {
    if (event.GetEventType() == wxEVT_MENU && OnCmdMsg(static_cast<wxCommandEvent&>(event))) return true;
    return wxFrame::TryBefore(event);
}

bool CMainFrame::OnCmdMsg(wxCommandEvent& event) {
    // A command from inside the view has passed the view on its way up.
    for (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()); window != nullptr;
         window = window->GetParent()) {
        if (window == &m_wndView) return false;
    }
    return m_wndView.GetHandle() != nullptr && m_wndView.GetEventHandler()->ProcessEventLocally(event);
}

void CMainFrame::OnSetFocus(wxFocusEvent&) { m_wndView.SetFocus(); }

void CMainFrame::OnSize(wxSizeEvent& event) {
    wxFrame::OnSize(event);
    m_wndView.FitAtNextPaint();
}

void CMainFrame::OnFileReload(wxCommandEvent&) { m_wndView.ReloadScene(); }

void CMainFrame::OnClose(wxCloseEvent& event) {
    // A call into the player waits in a nested event loop: the windows it
    // runs in must outlive it. The user sees the window go at once.
    if (m_wndView.IsInCall()) {
        Hide();
        m_wndView.AfterCalls([this] { Close(true); });
        if (event.CanVeto()) event.Veto();
        return;
    }
    Destroy();
}

// From the menu, or as a command from another program: either way it turns
// the setting over, and the next run starts with it.
void CMainFrame::OnFileReloadOnChange(wxCommandEvent&) {
    const bool on = !m_reloadOnChange->IsEnabled();
    SetReloadOnChange(on);
    WriteReloadOnChange(on);
}

void CMainFrame::SetReloadOnChange(bool on) {
    m_reloadOnChange->Enable(on);
    GetMenuBar()->Check(WxId(ID_FILE_RELOAD_ON_CHANGE), m_reloadOnChange->IsEnabled());
}

// These keys belong to the frame wherever the focus is, and do nothing: the
// commands they stand for have no handler in this program.
void CMainFrame::OnAcceleratorCommand(wxCommandEvent&) {}

void CMainFrame::OnDestroy() {
    // The view lets go of the player before its window and the player's go.
    m_reloadOnChange.reset();
    m_pickCommands.reset();
    m_problemsConsole.reset();
    m_viewCommands.reset();
    m_inspectionCommands.reset();
    m_wndView.DropBrowser();
    m_endpoint.reset();
}

}  // namespace pelorinpr
