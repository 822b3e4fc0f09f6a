/*
 * Binds a viewpoint by name through the player's IX3DViews, either when called directly or from a
 * timer that polls the load state. The timer stops at the first state that is present and no
 * longer Loading, so CStartViewpoint binds at most once and leaves later reloads alone.
 */
#include "start_viewpoint.h"

#include "standard_error.h"

#include "platform/com/wide_text.h"
#include "player/views.h"

namespace pelorinpr {

std::string BindViewpointNamed(CPlayerHostView& view, const std::string& name) {
    const CBrowserHolder::Call call = view.Browser().Begin();
    const com::ComPtr<player::IX3DViews> views = call.As<player::IX3DViews>();
    if (!views) return "the player cannot change viewpoints";
    const std::u16string wide = com::WideFromUtf8(name);
    const com::HRESULT bound = views->BindViewpointNamed(wide.c_str(), com::VARIANT_FALSE);
    // E_INVALIDARG is taken to mean that no viewpoint has the name; other failures get a text of
    // their own.
    if (bound == com::E_INVALIDARG) return "the scene has no viewpoint \"" + name + "\"";
    return com::FAILED(bound) ? "the viewpoint \"" + name + "\" could not be shown" : std::string();
}

CStartViewpoint::CStartViewpoint(CPlayerHostView& view, std::string name)
    : m_view(&view), m_name(std::move(name)), m_timer(this, START_VIEWPOINT_TIMER_ID) {
    Bind(wxEVT_TIMER, &CStartViewpoint::OnTimer, this);
    m_timer.Start(START_VIEWPOINT_POLL_MS);
}

CStartViewpoint::~CStartViewpoint() = default;

void CStartViewpoint::OnTimer(wxTimerEvent&) {
    // The window may close before its scene shows.
    if (!m_view) return m_timer.Stop();
    const std::optional<player::LoadState> state = m_view->Browser().Begin().LoadState();
    // No state yet counts like Loading: the next tick looks again.
    if (!state || state == player::LoadState::Loading) return;
    m_timer.Stop();
    // A scene that failed to load has no viewpoints: its failure is told already.
    if (state != player::LoadState::Shown) return;
    const std::string reason = BindViewpointNamed(*m_view, m_name);
    if (!reason.empty()) TellOnStandardError(reason);
}

}  // namespace pelorinpr
