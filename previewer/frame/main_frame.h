#pragma once
// The previewer's one window: menu, an empty bar along the top, the player
// host view filling the rest, a status bar at the bottom, the scene's file
// name in the title, and the reloads (File > Reload, commands from other
// programs, and by itself when the scene's files change).

#include "inspection_commands.h"
#include "network_setting.h"
#include "pick_commands.h"
#include "player_host_view.h"
#include "problems_console.h"
#include "rebar.h"
#include "reload_on_change.h"
#include "resource_ids.h"
#include "view_commands.h"

#include "platform/gui/wx_command_endpoint.h"

#include <wx/frame.h>

#include <cstdint>
#include <memory>
#include <string>

namespace pelorinpr {

class CMainFrame : public wxFrame {
public:
    CMainFrame() = default;
    ~CMainFrame() override;

    // Creates the window with its menu, accelerators, first title and icon,
    // then its children. False when any of them cannot be created.
    bool LoadFrame();
    // The title shows the file name; the view gets the whole path.
    void SetScenePath(const std::string& path);
    // A command as another program sends it. The pair (1026, 1026) first
    // reloads the scene path stored in the hive; then every pair is routed as
    // the frame routes its own commands. True when a handler took it.
    bool OnCommand(std::uint32_t wParam, std::int32_t lParam);

    // Exists from a successful LoadFrame until the window goes.
    CReloadOnChange& ReloadOnChange() { return *m_reloadOnChange; }
    CProblemsConsole& ProblemsConsole() { return *m_problemsConsole; }
    CNetworkSetting& NetworkSetting() { return *m_networkSetting; }
    CInspectionCommands& InspectionCommands() { return *m_inspectionCommands; }

    CReBar m_wndReBar;
    CPlayerHostView m_wndView;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    int OnCreate();
    bool OnCmdMsg(wxCommandEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnFileReload(wxCommandEvent& event);
    void OnFileReloadOnChange(wxCommandEvent& event);
    void SetReloadOnChange(bool on);
    void OnAcceleratorCommand(wxCommandEvent& event);
    void OnDestroy();
    bool RouteCommand(std::uint32_t wParam, std::int32_t lParam);

    std::unique_ptr<platform::WxCommandEndpoint> m_endpoint;
    std::unique_ptr<CReloadOnChange> m_reloadOnChange;
    std::unique_ptr<CProblemsConsole> m_problemsConsole;
    std::unique_ptr<CViewCommands> m_viewCommands;
    std::unique_ptr<CNetworkSetting> m_networkSetting;
    std::unique_ptr<CPickCommands> m_pickCommands;
    std::unique_ptr<CInspectionCommands> m_inspectionCommands;

    wxDECLARE_CLASS(CMainFrame);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace pelorinpr
