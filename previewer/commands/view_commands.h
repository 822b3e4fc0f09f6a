#pragma once
// The View menu's commands that move between views: the viewpoints, Back to
// Authored View, Show All, Straighten Horizon, the navigation types, the
// headlight, Pause Animation and Copy View as Viewpoint, and the keys Home,
// End, Page Up and Page Down (first, last, previous and next viewpoint)
// wherever the focus is in the frame but in another control. What the menu
// shows is read from the player when a scene shows and when the menu opens.

#include "player_host_view.h"
#include "view_menu_model.h"

#include "player/views.h"

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/timer.h>

namespace pelorinpr {

// How often a new player is asked whether its scene shows yet.
inline constexpr int VIEW_MENU_POLL_MS = 250;

class CViewCommands : public wxEvtHandler {
public:
    CViewCommands(wxFrame& frame, CPlayerHostView& view);
    ~CViewCommands() override;
    CViewCommands(const CViewCommands&) = delete;
    CViewCommands& operator=(const CViewCommands&) = delete;

    // Reads the player and shows what it says in the View menu; after a
    // command too, so the check items say what the player did, not what
    // the click made of them.
    void RefreshMenu();

private:
    // The views of the player of now, or null, held in one call into the
    // player: the frame must not go under it.
    struct HeldViews {
        explicit HeldViews(CPlayerHostView& view);
        CBrowserHolder::Call call;
        com::ComPtr<player::IX3DViews> views;
        explicit operator bool() const { return static_cast<bool>(views); }
        player::IX3DViews* operator->() const { return views.Get(); }
        player::IX3DViews* Get() const { return views.Get(); }
    };
    ViewMenuState ReadState() const;
    void ShowState(const ViewMenuState& state);
    void OnViewpoint(wxCommandEvent& event);
    void OnNavigation(wxCommandEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    void OnPollTimer(wxTimerEvent& event);
    void CopyViewAsViewpoint(player::IX3DViews& views);

    wxFrame& m_frame;
    CPlayerHostView& m_view;
    wxTimer m_pollTimer;
    bool m_refreshing = false;
};

}  // namespace pelorinpr
