#include "page_call.h"

#include "platform/com/wide_text.h"

#include <cstdlib>
#include <string_view>

namespace player {

BridgeResult CallPage(const SessionRef& session, const std::string& name, const std::vector<std::string>& args,
                      std::chrono::milliseconds bound) {
    // Hold the page: the control may let it go while the call waits.
    const std::shared_ptr<PlayerPage> page = session->page;
    if (!page) return BridgeResult::Failure("The player instance is gone.");
    BridgeResult answer = page->Call(name, args, bound);
    // A handle in the answer is good in that page only.
    if (session->page != page) return BridgeResult::Failure("The player instance is gone.");
    return answer;
}

com::HRESULT TextResult(const BridgeResult& answer, com::BSTR* out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!answer.ok) return com::E_FAIL;
    *out = com::SysAllocStringFromUtf8(answer.value);
    return *out == nullptr ? com::E_OUTOFMEMORY : com::S_OK;
}

com::HRESULT NumberResult(const BridgeResult& answer, double* out) {
    if (out == nullptr) return com::E_POINTER;
    if (!answer.ok) return com::E_FAIL;
    char* end = nullptr;
    const double value = std::strtod(answer.value.c_str(), &end);
    if (end == answer.value.c_str()) return com::E_FAIL;
    *out = value;
    return com::S_OK;
}

com::HRESULT StatusResult(const BridgeResult& answer) { return answer.ok ? com::S_OK : com::E_FAIL; }

std::string TextArgument(com::LPCOLESTR text) {
    return text == nullptr ? std::string() : com::Utf8FromWide(std::u16string_view(text));
}

}  // namespace player
