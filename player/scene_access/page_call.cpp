/*
 * Carries a scene object's call into the session's page and turns the page's text answer into a
 * COM status and an out-value. CallPage checks the session's page before the wait and again after
 * it. The result functions then map a failed answer to plain E_FAIL, so the reason in the answer
 * does not reach the host.
 */
#include "page_call.h"

#include "bridge_codec.h"

#include "platform/com/wide_text.h"

#include <string_view>

namespace player {

BridgeResult CallPage(const SessionRef& session, const BridgeCall& call, const std::vector<std::string>& args,
                      std::chrono::milliseconds bound) {
    // Hold the page: the control may let it go while the call waits.
    const std::shared_ptr<PlayerPage> page = session->page;
    if (!page) return BridgeResult::Failure("The player instance is gone.");
    BridgeResult answer = page->Call(call, args, bound);
    // A handle in the answer is good in that page only.
    if (session->page != page) return BridgeResult::Failure("The player instance is gone.");
    return answer;
}

com::HRESULT TextResult(const BridgeResult& answer, com::BSTR* out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    // The out-pointer is already null here, so a failed call leaves the host nothing to free.
    if (!answer.ok) return com::E_FAIL;
    *out = com::SysAllocStringFromUtf8(answer.value);
    return *out == nullptr ? com::E_OUTOFMEMORY : com::S_OK;
}

com::HRESULT NumberResult(const BridgeResult& answer, double* out) {
    if (out == nullptr) return com::E_POINTER;
    if (!answer.ok) return com::E_FAIL;
    const std::optional<double> value = codec::NumberOf(answer.value);
    // An answer that holds no number fails too; `*out` is written only on success.
    if (!value) return com::E_FAIL;
    *out = *value;
    return com::S_OK;
}

com::HRESULT StatusResult(const BridgeResult& answer) { return answer.ok ? com::S_OK : com::E_FAIL; }

std::string TextArgument(com::LPCOLESTR text) {
    return text == nullptr ? std::string() : com::Utf8FromWide(std::u16string_view(text));
}

}  // namespace player
