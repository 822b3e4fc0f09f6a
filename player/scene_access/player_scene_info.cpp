// The browser's IX3DSceneInfo face: what the scene shown holds, told by
// the page once the scene is complete.

#include "player_browser.h"

#include "platform/com/wide_text.h"

#include <algorithm>

namespace player {

// Waits for the scene to be complete and then asks the page for its description. `json` is
// required, `message` optional.
com::HRESULT PlayerBrowser::GetSceneInfo(LONG milliseconds, BSTR* json, BSTR* message) {
    const SelfReference hold(*this);
    if (json != nullptr) *json = nullptr;
    if (message != nullptr) *message = nullptr;
    if (json == nullptr) return com::E_POINTER;
    const auto bound = std::chrono::milliseconds(std::max<LONG>(milliseconds, 0));
    const auto deadline = std::chrono::steady_clock::now() + bound;
    BSTR reason = nullptr;
    const com::HRESULT complete = WaitUntilComplete(static_cast<LONG>(bound.count()), &reason);
    std::string why = reason != nullptr ? com::Utf8FromBstr(reason) : std::string();
    com::SysFreeString(reason);
    // Starts as a failure with the wait's reason, so a failed wait leaves by the same path as a
    // failed page call.
    BridgeResult answer{false, {}, why};
    if (com::SUCCEEDED(complete)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The wait may have used up nearly all the time, so the question gets at least kCallBound,
        // and the whole call can last longer than `milliseconds`.
        answer = CallPage(m_session, bridge::kSceneInfo, {}, std::max<std::chrono::milliseconds>(left, PlayerPage::kCallBound));
    }
    if (!answer.ok) {
        if (message != nullptr) *message = com::SysAllocStringFromUtf8(answer.error);
        return com::E_FAIL;
    }
    return TextResult(answer, json);
}

}  // namespace player
