#pragma once
// View > Download From the Network: whether the player fetches the http and
// https addresses a scene names. Off unless the user turns it on; kept
// between runs in the settings hive. Each new player is told before it
// loads, and turning it either way loads the scene again.

#include "player_host_view.h"

#include <wx/event.h>
#include <wx/frame.h>

namespace pelorinpr {

class CNetworkSetting : public wxEvtHandler {
public:
    CNetworkSetting(wxFrame& frame, CPlayerHostView& view);
    ~CNetworkSetting() override;
    CNetworkSetting(const CNetworkSetting&) = delete;
    CNetworkSetting& operator=(const CNetworkSetting&) = delete;

    // Off for this run whatever the user chose, and the choice left as it
    // is stored: a thumbnail never goes online.
    void KeepOffline();

private:
    void OnToggle(wxCommandEvent& event);
    void TellPlayer(player::IX3DBrowser& browser) const;

    wxFrame& m_frame;
    CPlayerHostView& m_view;
    bool m_bOn;
};

}  // namespace pelorinpr
