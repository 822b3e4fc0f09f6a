#pragma once
// --viewpoint NAME: the scene first shows the viewpoint whose description or
// DEF name is NAME, at once, without the scene's transition. Later reloads
// keep the user's view, as they always do.

#include "player_host_view.h"

#include <wx/event.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <string>

namespace pelorinpr {

inline constexpr int START_VIEWPOINT_TIMER_ID = 893;
inline constexpr int START_VIEWPOINT_POLL_MS = 100;

// Binds the viewpoint named `name` (description first, then DEF name) in
// the view's running scene. "" when bound, else why not.
std::string BindViewpointNamed(CPlayerHostView& view, const std::string& name);

// Waits for the view's first scene to show, then binds the viewpoint; says
// on standard error when the scene has none of that name.
class CStartViewpoint : public wxEvtHandler {
public:
    CStartViewpoint(CPlayerHostView& view, std::string name);
    ~CStartViewpoint() override;
    CStartViewpoint(const CStartViewpoint&) = delete;
    CStartViewpoint& operator=(const CStartViewpoint&) = delete;

    // Until the scene shows or fails.
    bool IsWaiting() const { return m_timer.IsRunning(); }

private:
    void OnTimer(wxTimerEvent& event);

    wxWeakRef<CPlayerHostView> m_view;
    std::string m_name;
    wxTimer m_timer;
};

}  // namespace pelorinpr
