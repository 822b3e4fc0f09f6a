#include "start_viewpoint.h"

#include "player_host_view.h"
#include "standard_error.h"

#include "platform/com/wide_text.h"
#include "player/views.h"

namespace pelorinpr {

std::string BindViewpointNamed(const std::string& name) {
    // A reference of our own: the global one may be dropped while a call waits.
    const com::ComPtr<player::IX3DBrowser> browser = g_spBrowser;
    com::ComPtr<player::IX3DViews> views;
    if (!browser || com::FAILED(browser.As(views)) || !views) return "the player cannot change viewpoints";
    const std::u16string wide = com::WideFromUtf8(name);
    const com::HRESULT bound = views->BindViewpointNamed(wide.c_str(), com::VARIANT_FALSE);
    if (bound == com::E_INVALIDARG) return "the scene has no viewpoint \"" + name + "\"";
    return com::FAILED(bound) ? "the viewpoint \"" + name + "\" could not be shown" : std::string();
}

CStartViewpoint::CStartViewpoint(std::string name) : m_name(std::move(name)), m_timer(this, START_VIEWPOINT_TIMER_ID) {
    Bind(wxEVT_TIMER, &CStartViewpoint::OnTimer, this);
    m_timer.Start(START_VIEWPOINT_POLL_MS);
}

CStartViewpoint::~CStartViewpoint() = default;

void CStartViewpoint::OnTimer(wxTimerEvent&) {
    com::LONG state = 0;
    if (!g_spBrowser || com::FAILED(g_spBrowser->GetLoadState(&state, nullptr)) || state == 0) return;
    m_timer.Stop();
    // A scene that failed to load has no viewpoints: its failure is told already.
    if (state != 1) return;
    const std::string reason = BindViewpointNamed(m_name);
    if (!reason.empty()) TellOnStandardError(reason);
}

}  // namespace pelorinpr
