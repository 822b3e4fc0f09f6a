#pragma once
// View > Shading (Phong, Gouraud, Flat, Wireframe, Points), View > Bounding
// Boxes and View > Axes: how the player draws the scene for a look inside
// it. Kept between runs in the settings hive. Each new player is told
// before it loads, so a reload, which is a new player, draws the same; the
// player of now is told at once.

#include "player_host_view.h"
#include "resource_ids.h"

#include "inspection_views.h"

#include <wx/event.h>
#include <wx/frame.h>

#include <array>
#include <string_view>

namespace pelorinpr {

// The player's shadings in the order of the Shading submenu's items.
inline constexpr std::array<std::string_view, kShadingItems> kShadings = {"PHONG", "GOURAUD", "FLAT", "WIREFRAME",
                                                                         "POINT"};

class CInspectionCommands : public wxEvtHandler {
public:
    CInspectionCommands(wxFrame& frame, CPlayerHostView& view);
    ~CInspectionCommands() override;
    CInspectionCommands(const CInspectionCommands&) = delete;
    CInspectionCommands& operator=(const CInspectionCommands&) = delete;

    // For this run the scene drawn as its author made it, and the choice
    // left as it is stored: a thumbnail shows the scene, not the user's way
    // of looking into it.
    void KeepPlain();

private:
    void OnShading(wxCommandEvent& event);
    void OnToggle(wxCommandEvent& event);
    // Shows the views in the menu, stores them and tells the player of now.
    void Change(const player::InspectionViews& views);
    void ShowInMenu() const;
    void TellPlayer(player::IX3DBrowser& browser) const;

    wxFrame& m_frame;
    CPlayerHostView& m_view;
    player::InspectionViews m_views;
};

}  // namespace pelorinpr
