#pragma once
// The control host window: creates the component named by its window text
// (a ProgID) while it is being created, holds the component for as long as
// it exists, and lets the component draw in a window of its own inside.

#include "platform/com/com_ptr.h"
#include "platform/gui/ax_host_control.h"

#include <wx/window.h>

#include <string>

namespace platform {

class CAxHostWindow : public wxWindow {
public:
    CAxHostWindow() = default;
    ~CAxHostWindow() override;

    // False, with no window made, when the component cannot be created or
    // cannot be shown in the window.
    bool Create(wxWindow* parent, wxWindowID id, const wxRect& rect, const std::string& progId, bool visible);

    // The component's IUnknown, as the component gives it.
    com::HRESULT QueryControl(com::IUnknown** control) const;

    // The window text: the ProgID.
    wxString GetLabel() const override { return wxString::FromUTF8(m_progId); }

private:
    void OnSize(wxSizeEvent& event);
    // Tells the component the client size when it differs from the last told.
    void TellSize();

    std::string m_progId;
    com::ComPtr<com::IUnknown> m_control;
    com::ComPtr<IAxHostedControl> m_hosted;
    wxSize m_toldSize;
};

}  // namespace platform
