/*
 * Holds the download choice in m_bOn, shown as a menu check mark and passed to each new player by
 * the listener, so a change reaches the player through a reload rather than directly.
 */
#include "network_setting.h"

#include "command_ids.h"
#include "previewer_settings.h"

#include "player/network.h"

#include <wx/menu.h>

namespace pelorinpr {

CNetworkSetting::CNetworkSetting(wxFrame& frame, CPlayerHostView& view)
    : m_frame(frame), m_view(view), m_bOn(ReadDownloadFromNetwork()) {
    m_frame.Bind(wxEVT_MENU, &CNetworkSetting::OnToggle, this, WxId(ID_VIEW_DOWNLOAD_FROM_NETWORK));
    m_frame.GetMenuBar()->Check(WxId(ID_VIEW_DOWNLOAD_FROM_NETWORK), m_bOn);
    m_view.AddPlayerListener([this](player::IX3DBrowser& browser) { TellPlayer(browser); });
}

CNetworkSetting::~CNetworkSetting() {
    m_frame.Unbind(wxEVT_MENU, &CNetworkSetting::OnToggle, this, WxId(ID_VIEW_DOWNLOAD_FROM_NETWORK));
}

// Neither writes the setting nor reloads, so only a player created afterwards is told to stay
// offline.
void CNetworkSetting::KeepOffline() {
    m_bOn = false;
    m_frame.GetMenuBar()->Check(WxId(ID_VIEW_DOWNLOAD_FROM_NETWORK), false);
    m_frame.GetMenuBar()->Enable(WxId(ID_VIEW_DOWNLOAD_FROM_NETWORK), false);
}

void CNetworkSetting::OnToggle(wxCommandEvent&) {
    m_bOn = !m_bOn;
    WriteDownloadFromNetwork(m_bOn);
    m_frame.GetMenuBar()->Check(WxId(ID_VIEW_DOWNLOAD_FROM_NETWORK), m_bOn);
    // Comes last: the player this reload creates reads m_bOn through TellPlayer.
    m_view.ReloadScene();
}

void CNetworkSetting::TellPlayer(player::IX3DBrowser& browser) const {
    com::ComPtr<player::IX3DNetwork> network;
    // A player that does not offer IX3DNetwork is passed over silently.
    if (com::SUCCEEDED(browser.QueryInterface(player::IX3DNetwork::kIid, network.ReceiveVoid())) && network) {
        network->SetDownloadFromNetwork(m_bOn ? com::VARIANT_TRUE : com::VARIANT_FALSE);
    }
}

}  // namespace pelorinpr
