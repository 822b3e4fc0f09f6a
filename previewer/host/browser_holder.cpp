/*
 * Counts the calls running into the player and holds back actions until the last one ends. Each
 * Call copies the browser reference and raises the count; its destructor lowers it and, at zero,
 * hands the waiting actions to the event loop.
 */
#include "browser_holder.h"

#include "platform/com/wide_text.h"

namespace pelorinpr {

CBrowserHolder::Call::Call(CBrowserHolder& holder) : m_holder(holder), m_browser(holder.m_browser) {
    ++m_holder.m_callDepth;
}

CBrowserHolder::Call::~Call() { m_holder.CallEnded(); }

std::optional<player::LoadState> CBrowserHolder::Call::LoadState(std::string* reason) const {
    if (!m_browser) return std::nullopt;
    com::LONG state = 0;
    com::BSTR text = nullptr;
    const com::HRESULT status = m_browser->GetLoadState(&state, reason != nullptr ? &text : nullptr);
    if (reason != nullptr) *reason = com::Utf8FromBstr(text);
    com::SysFreeString(text);
    if (com::FAILED(status)) return std::nullopt;
    return static_cast<player::LoadState>(state);
}

void CBrowserHolder::CallEnded() {
    if (--m_callDepth > 0) return;
    std::vector<std::function<void()>> actions = std::move(m_afterCalls);
    m_afterCalls.clear();
    // Posted, not run here, since this is reached from a destructor. A new call may begin before
    // an action runs, so an action that needs the player idle must check IsInCall again.
    for (std::function<void()>& action : actions) m_post(std::move(action));
}

void CBrowserHolder::AfterCalls(std::function<void()> action) {
    if (IsInCall()) {
        m_afterCalls.push_back(std::move(action));
    } else {
        m_post(std::move(action));
    }
}

}  // namespace pelorinpr
