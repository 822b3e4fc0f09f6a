/*
 * Gives a host one object with two sides: late-bound calls, whose getBrowser hands out the
 * browser, and hosting calls, which show the page in a window of the host. Control and browser
 * share one session. Attach puts the page into a box inside a native window, SetSize resizes that
 * window, and Detach ends the page before the window goes, after which Attach is accepted again.
 */
#include "player_control.h"

#include "player_browser.h"

#include <wx/nativewin.h>

#include <string_view>

namespace player {

PlayerControl::PlayerControl()
    : m_session(std::make_shared<PlayerSession>()), m_browser(new PlayerBrowser(m_session)) {}

PlayerControl::~PlayerControl() {
    // A host that releases without detaching still gets its page back to the pool.
    Detach();
    m_browser->Release();
}

// IUnknown is answered through the IDispatch base, so that each query for it gives the same
// pointer, by which COM tells whether two interfaces belong to one object.
void* PlayerControl::Find(com::REFIID iid) {
    if (iid == com::IID_IUnknown || iid == com::IID_IDispatch) return static_cast<com::IDispatch*>(this);
    if (iid == platform::IAxHostedControl::kIid) return static_cast<platform::IAxHostedControl*>(this);
    return nullptr;
}

com::HRESULT PlayerControl::GetTypeInfoCount(com::UINT* count) {
    if (count == nullptr) return com::E_POINTER;
    *count = 0;
    return com::S_OK;
}

com::HRESULT PlayerControl::GetTypeInfo(com::UINT, com::LCID, com::ITypeInfo** info) {
    if (info != nullptr) *info = nullptr;
    return com::E_NOTIMPL;
}

// Goes on past an unknown name so that each id is filled: "getBrowser" with "x" gives 1 and
// DISPID_UNKNOWN, and the call returns DISP_E_UNKNOWNNAME.
com::HRESULT PlayerControl::GetIDsOfNames(com::REFIID, com::LPOLESTR* names, com::UINT nameCount, com::LCID,
                                          com::DISPID* ids) {
    if (names == nullptr || ids == nullptr) return com::E_POINTER;
    bool allKnown = true;
    for (com::UINT i = 0; i < nameCount; ++i) {
        const bool known = names[i] != nullptr && std::u16string_view(names[i]) == kGetBrowserMethod;
        ids[i] = known ? kGetBrowserId : com::DISPID_UNKNOWN;
        allKnown = allKnown && known;
    }
    return allKnown ? com::S_OK : com::DISP_E_UNKNOWNNAME;
}

com::HRESULT PlayerControl::Invoke(com::DISPID member, com::REFIID, com::LCID, com::WORD flags,
                                   com::DISPPARAMS* params, com::VARIANT* result, com::EXCEPINFO*, com::UINT*) {
    if (member != kGetBrowserId || (flags & com::DISPATCH_METHOD) == 0) return com::DISP_E_MEMBERNOTFOUND;
    if (params == nullptr || params->cArgs != 0) return com::DISP_E_BADPARAMCOUNT;
    if (result == nullptr) return com::E_INVALIDARG;
    com::VariantInit(result);
    // This reference belongs to the caller, who drops it by clearing the variant; the control
    // keeps its own.
    m_browser->AddRef();
    result->vt = com::VT_DISPATCH;
    result->pdispVal = static_cast<IX3DBrowser*>(m_browser);
    return com::S_OK;
}

com::HRESULT PlayerControl::Attach(wxWindow* host, com::LONG width, com::LONG height) {
    if (host == nullptr || m_window != nullptr) return com::E_UNEXPECTED;
    // The window destroys the widget it is given when it goes; the page
    // must outlive it, so the window gets a box holding the page instead.
    m_session->box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    m_session->ShowFreshPage();
    m_window = new wxNativeWindow(host, wxID_ANY, m_session->box);
    m_window->SetSize(0, 0, width, height);
    return com::S_OK;
}

com::HRESULT PlayerControl::SetSize(com::LONG width, com::LONG height) {
    if (m_window != nullptr) m_window->SetSize(0, 0, width, height);
    return com::S_OK;
}

com::HRESULT PlayerControl::Detach() {
    m_session->EndPage();
    // The host's sink may hold the host's windows: it goes with the control.
    m_session->problems->SetSink(nullptr);
    // The box is destroyed with the window, so the session must not keep pointing at it.
    m_session->box = nullptr;
    if (m_window != nullptr) m_window->Destroy();
    m_window = nullptr;
    return com::S_OK;
}

}  // namespace player
