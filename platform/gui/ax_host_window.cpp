#include "ax_host_window.h"

#include "platform/com/component_creation.h"

#include <algorithm>

namespace platform {

CAxHostWindow::~CAxHostWindow() {
    // The component's window is our child: it must let go of it while both
    // still exist, then the component itself may go.
    if (m_hosted) m_hosted->Detach();
    m_hosted.Reset();
    m_control.Reset();
}

bool CAxHostWindow::Create(wxWindow* parent, wxWindowID id, const wxRect& rect, const std::string& progId,
                           bool visible) {
    com::CLSID clsid{};
    if (com::FAILED(com::CLSIDFromProgID(progId, &clsid))) return false;
    if (com::FAILED(com::CoCreateInstance(clsid, nullptr, com::IID_IUnknown, m_control.ReceiveVoid())) ||
        !m_control) {
        m_control.Reset();
        return false;
    }
    m_progId = progId;
    if (!visible) Hide();
    if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE)) return false;
    Bind(wxEVT_SIZE, &CAxHostWindow::OnSize, this);
    // A component without a window of its own is held all the same.
    if (com::SUCCEEDED(m_control.As(m_hosted)) && m_hosted) {
        m_toldSize = GetClientSize();
        if (com::FAILED(m_hosted->Attach(this, m_toldSize.x, m_toldSize.y))) {
            m_hosted.Reset();
            return false;
        }
    } else {
        m_hosted.Reset();
    }
    return true;
}

com::HRESULT CAxHostWindow::QueryControl(com::IUnknown** control) const {
    if (control == nullptr) return com::E_POINTER;
    *control = nullptr;
    if (!m_control) return com::E_FAIL;
    return m_control->QueryInterface(com::IID_IUnknown, reinterpret_cast<void**>(control));
}

void CAxHostWindow::OnSize(wxSizeEvent& event) {
    TellSize();
    event.Skip();
}

void CAxHostWindow::TellSize() {
    const wxSize client(std::max(GetClientSize().x, 0), std::max(GetClientSize().y, 0));
    if (!m_hosted || client == m_toldSize) return;
    m_toldSize = client;
    m_hosted->SetSize(client.x, client.y);
}

}  // namespace platform
