/*
 * Keeps one set of inspection views and brings the menu, the settings and the player into line
 * with it. A menu command copies the set, alters one value and passes it to Change, which updates
 * all three. A new player gets the same set through the listener added in the constructor.
 * TellPlayer serves both ways and first asks the player what it already has.
 */
#include "inspection_commands.h"

#include "command_ids.h"
#include "previewer_settings.h"

#include "player/inspection.h"
#include "platform/com/wide_text.h"

#include <wx/menu.h>

#include <algorithm>

namespace pelorinpr {
namespace {

// Gives one of the two named values, so TellPlayer can compare a getter's answer with it directly.
com::VARIANT_BOOL Flag(bool on) { return on ? com::VARIANT_TRUE : com::VARIANT_FALSE; }

}  // namespace

CInspectionCommands::CInspectionCommands(wxFrame& frame, CPlayerHostView& view)
    : m_frame(frame), m_view(view), m_views(ReadInspectionViews()) {
    // The frame must already have its menu bar with these items, as ShowInMenu uses it unchecked
    // at the end of the constructor.
    m_frame.Bind(wxEVT_MENU, &CInspectionCommands::OnShading, this, kWxShadingFirst,
                 kWxShadingFirst + kShadingItems - 1);
    m_frame.Bind(wxEVT_MENU, &CInspectionCommands::OnToggle, this, WxId(ID_VIEW_BOUNDING_BOXES));
    m_frame.Bind(wxEVT_MENU, &CInspectionCommands::OnToggle, this, WxId(ID_VIEW_AXES));
    m_view.AddPlayerListener([this](player::IX3DBrowser& browser) { TellPlayer(browser); });
    ShowInMenu();
}

CInspectionCommands::~CInspectionCommands() {
    // Unbind finds a handler only by the same event, method, object and ids as in Bind, so the two
    // lists must change together.
    m_frame.Unbind(wxEVT_MENU, &CInspectionCommands::OnShading, this, kWxShadingFirst,
                   kWxShadingFirst + kShadingItems - 1);
    m_frame.Unbind(wxEVT_MENU, &CInspectionCommands::OnToggle, this, WxId(ID_VIEW_BOUNDING_BOXES));
    m_frame.Unbind(wxEVT_MENU, &CInspectionCommands::OnToggle, this, WxId(ID_VIEW_AXES));
}

void CInspectionCommands::KeepPlain() {
    // Set without Change, so nothing is written to the settings. No player is told here either:
    // one created later gets these views through the listener.
    m_views = {};
    ShowInMenu();
    wxMenuBar* bar = m_frame.GetMenuBar();
    bar->Enable(kShadingMenuId, false);
    bar->Enable(WxId(ID_VIEW_BOUNDING_BOXES), false);
    bar->Enable(WxId(ID_VIEW_AXES), false);
}

void CInspectionCommands::OnShading(wxCommandEvent& event) {
    player::InspectionViews views = m_views;
    // The bound id range keeps the index within kShadings: kWxShadingFirst + 3 gives "WIREFRAME".
    // A new shading needs its place in the array to match its menu item.
    views.shading = kShadings[static_cast<std::size_t>(event.GetId() - kWxShadingFirst)];
    Change(views);
}

// From the menu, or as a command from another program: either way it turns
// the view over.
void CInspectionCommands::OnToggle(wxCommandEvent& event) {
    player::InspectionViews views = m_views;
    // Only two ids are bound to this handler, so any other than bounding boxes means the axes.
    if (event.GetId() == WxId(ID_VIEW_BOUNDING_BOXES)) {
        views.boundingBoxes = !views.boundingBoxes;
    } else {
        views.axes = !views.axes;
    }
    Change(views);
}

void CInspectionCommands::Change(const player::InspectionViews& views) {
    // Must come first, since ShowInMenu and TellPlayer read m_views.
    m_views = views;
    ShowInMenu();
    WriteInspectionViews(m_views);
    // With no player at the moment the call is empty, and the next player is told by the listener.
    if (const CBrowserHolder::Call call = m_view.Browser().Begin()) TellPlayer(*call);
}

void CInspectionCommands::ShowInMenu() const {
    wxMenuBar* bar = m_frame.GetMenuBar();
    const auto shading = std::find(kShadings.begin(), kShadings.end(), m_views.shading);
    // A shading not among kShadings checks no item, though TellPlayer still passes it on.
    if (shading != kShadings.end()) bar->Check(kWxShadingFirst + static_cast<int>(shading - kShadings.begin()), true);
    bar->Check(WxId(ID_VIEW_BOUNDING_BOXES), m_views.boundingBoxes);
    bar->Check(WxId(ID_VIEW_AXES), m_views.axes);
}

void CInspectionCommands::TellPlayer(player::IX3DBrowser& browser) const {
    com::ComPtr<player::IX3DInspection> inspection;
    // A player without this interface is left drawing as it does.
    if (com::FAILED(browser.QueryInterface(player::IX3DInspection::kIid, inspection.ReceiveVoid())) || !inspection) {
        return;
    }
    // Only what differs: each change draws the scene shown again.
    com::BSTR shading = nullptr;
    // A getter that fails also skips its setter, here and for the two flags below.
    if (com::SUCCEEDED(inspection->GetShading(&shading)) && com::Utf8FromBstr(shading) != m_views.shading) {
        inspection->SetShading(com::WideFromUtf8(m_views.shading).c_str());
    }
    // The text belongs to the caller once returned; freeing a null one does nothing.
    com::SysFreeString(shading);
    com::VARIANT_BOOL on = com::VARIANT_FALSE;
    if (com::SUCCEEDED(inspection->GetBoundingBoxes(&on)) && on != Flag(m_views.boundingBoxes)) {
        inspection->SetBoundingBoxes(Flag(m_views.boundingBoxes));
    }
    if (com::SUCCEEDED(inspection->GetAxes(&on)) && on != Flag(m_views.axes)) inspection->SetAxes(Flag(m_views.axes));
}

}  // namespace pelorinpr
