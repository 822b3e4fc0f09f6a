#pragma once
// The frame's pane: hosts the player component 5 pixels inside its client
// area, loads the scene file into it, and carries the avatar's state across
// a reload (saved in the old player, restored 500 ms after the new one is
// created).

#include "browser_holder.h"

#include "platform/gui/ax_host.h"
#include "player/interfaces.h"

#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <string>
#include <vector>

namespace pelorinpr {

inline constexpr int CONTROL_INSET = 5;
inline constexpr int RESTORE_TIMER_ID = 888;
inline constexpr int RESTORE_DELAY_MS = 500;
inline constexpr int RELOAD_PAUSE_MS = 10;

class CPlayerHostView : public wxWindow {
public:
    CPlayerHostView();
    ~CPlayerHostView() override;

    // Creates the window as its parent's pane.
    bool Create(wxWindow* parent, wxWindowID id, long style);
    // Drops the browser first, as DropBrowser does.
    bool Destroy() override;

    // Creates the host window with the player, gets the browser and loads
    // the scene. Null after each failure that prints a message, otherwise
    // the host window.
    platform::HWND CreatePlayerControl();
    void FitControlToClient();
    // "set_restoreWR" when bRestore, else "set_saveWR", to the scene's
    // avatar controller; any missing link ends it silently.
    void SendAvatarEvent(bool bRestore);
    // Saves the avatar, destroys the player; the next paint creates a new one.
    // Asked for while a call into the player waits, it runs once that call
    // is over (the player must not go under its own call), or not at all
    // when the call is the save of a reload, which loads the file afresh.
    void ReloadScene();
    void DropBrowser();
    // Every call into the player goes through the holder.
    CBrowserHolder& Browser() { return m_browser; }
    // A call into the player is waiting, and with it the whole view: the
    // player answers through the event loop, so anything may be asked
    // meanwhile.
    bool IsInCall() const { return m_browser.IsInCall(); }
    // Runs `action` from the event loop once no call into the player waits;
    // at once (from the loop) when none does.
    void AfterCalls(std::function<void()> action) { m_browser.AfterCalls(std::move(action)); }
    // Told after each reload that went through, whoever asked for it.
    void SetReloadListener(std::function<void()> listener) { m_reloadListener = std::move(listener); }
    // Told of each new player's browser, before it loads the scene.
    void AddPlayerListener(std::function<void(player::IX3DBrowser&)> listener) {
        m_playerListeners.push_back(std::move(listener));
    }
    // Why the last creation of the player failed; empty when it did not.
    const std::string& CreationError() const { return m_strCreationError; }
    // From a reload until the restore has been sent to the new player.
    bool IsRestorePending() const { return m_bRestorePending || m_restoreTimer.IsRunning(); }

    // The scene file the next player loads.
    const std::string& ScenePath() const { return m_strScenePath; }
    void SetScenePath(const std::string& path) { m_strScenePath = path; }
    // The host window of the player of now; null between a reload and the
    // next paint, or when the creation failed.
    platform::HWND HostWindow() const { return m_hWndHost; }
    // A creation was attempted in this control cycle.
    bool IsControlCreated() const { return m_bControlCreated; }
    // The view's size changed: the next paint fits the player to it.
    void FitAtNextPaint() { m_bResizePending = true; }
    bool IsFitPending() const { return m_bResizePending; }

private:
    bool PreCreateWindow(long& style);
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);
    // The client rectangle less the inset on every side.
    wxRect ControlRect() const;
    // Says, in the view and on standard error, why there is no player.
    void ReportCreationError(const std::string& reason);

    CBrowserHolder m_browser;
    platform::HWND m_hWndHost = nullptr;
    bool m_bControlCreated = false;
    std::string m_strScenePath;
    bool m_bResizePending = false;
    bool m_bRestorePending = false;
    wxTimer m_restoreTimer;
    bool m_bReloadAfterCall = false;
    bool m_bSavingForReload = false;
    std::string m_strCreationError;
    std::function<void()> m_reloadListener;
    std::vector<std::function<void(player::IX3DBrowser&)>> m_playerListeners;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace pelorinpr
