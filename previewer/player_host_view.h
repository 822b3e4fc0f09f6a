#pragma once
// Stand-in for the player control host until it is built: a plain child
// window that offers the members and operations the frame uses and records
// what it is asked, so the frame's behaviour can be seen.

#include <wx/window.h>

#include <string>
#include <vector>

namespace pelorinpr {

class CPlayerHostView : public wxWindow {
public:
    CPlayerHostView() = default;
    ~CPlayerHostView() override;

    // Creates the window as its parent's pane.
    bool Create(wxWindow* parent, wxWindowID id, long style);
    void ReloadScene();
    void DropBrowser();

    std::string m_strScenePath;
    bool m_bResizePending = false;

    // Every request to any view, oldest first: "ReloadScene PATH",
    // "DropBrowser", and "destroyed" when a view goes.
    static std::vector<std::string>& Requests();
};

}  // namespace pelorinpr
