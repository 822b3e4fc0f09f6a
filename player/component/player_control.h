#pragma once
// The control object the host window creates: its automation method
// "getBrowser" gives the browser, and it shows its page in the host window.

#include "player_session.h"
#include "com_object.h"

#include "platform/gui/ax_host_control.h"
#include "player/interfaces.h"

class wxNativeWindow;

namespace player {

class PlayerBrowser;

class PlayerControl final : public ComObject<com::IDispatch, platform::IAxHostedControl> {
public:
    PlayerControl();

    com::HRESULT GetTypeInfoCount(com::UINT* count) override;
    com::HRESULT GetTypeInfo(com::UINT index, com::LCID locale, com::ITypeInfo** info) override;
    com::HRESULT GetIDsOfNames(com::REFIID iid, com::LPOLESTR* names, com::UINT nameCount, com::LCID locale,
                               com::DISPID* ids) override;
    com::HRESULT Invoke(com::DISPID member, com::REFIID iid, com::LCID locale, com::WORD flags,
                        com::DISPPARAMS* params, com::VARIANT* result, com::EXCEPINFO* exception,
                        com::UINT* argumentError) override;

    com::HRESULT Attach(wxWindow* host, com::LONG width, com::LONG height) override;
    com::HRESULT SetSize(com::LONG width, com::LONG height) override;
    com::HRESULT Detach() override;

    void* Find(com::REFIID iid) override;

    static constexpr com::DISPID kGetBrowserId = 1;

private:
    ~PlayerControl() override;

    SessionRef m_session;
    PlayerBrowser* m_browser;  // one reference of ours
    wxNativeWindow* m_window = nullptr;
};

}  // namespace player
