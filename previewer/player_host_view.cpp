/*
 * Appends a line of text to one list for each reload, browser drop and destruction. The list
 * belongs to no view, so the "destroyed" entry can still be read after its view is gone.
 */
#include "player_host_view.h"

#include <wx/settings.h>

namespace pelorinpr {

CPlayerHostView::~CPlayerHostView() { Requests().push_back("destroyed"); }

bool CPlayerHostView::Create(wxWindow* parent, wxWindowID id, long style) {
    if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, style)) return false;
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    return true;
}

void CPlayerHostView::ReloadScene() { Requests().push_back("ReloadScene " + m_strScenePath); }

void CPlayerHostView::DropBrowser() { Requests().push_back("DropBrowser"); }

std::vector<std::string>& CPlayerHostView::Requests() {
    static std::vector<std::string> requests;
    return requests;
}

}  // namespace pelorinpr
