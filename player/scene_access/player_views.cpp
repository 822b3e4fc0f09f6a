#include "player_views.h"

#include "viewpoint_text.h"

#include "com_object.h"
#include "view_memory.h"

#include "platform/com/wide_text.h"

#include <cstdlib>

namespace player {
namespace {

std::string Flag(VARIANT_BOOL value) { return value != com::VARIANT_FALSE ? "1" : "0"; }

com::HRESULT FlagResult(const BridgeResult& answer, VARIANT_BOOL* out) {
    if (out == nullptr) return com::E_POINTER;
    if (!answer.ok) return com::E_FAIL;
    *out = answer.value == "1" ? com::VARIANT_TRUE : com::VARIANT_FALSE;
    return com::S_OK;
}

com::HRESULT IndexResult(const BridgeResult& answer, LONG* out) {
    double value = 0;
    const com::HRESULT status = NumberResult(answer, &value);
    if (com::SUCCEEDED(status)) *out = static_cast<LONG>(value);
    return status;
}

}  // namespace

BridgeResult PlayerViews::CallShown(const std::string& name, const std::vector<std::string>& args) {
    const std::shared_ptr<PlayerPage> page = ViewSession()->page;
    if (!page || !page->Used() || page->State() != LoadState::Shown) {
        return BridgeResult::Failure("No scene is shown.");
    }
    return CallPage(ViewSession(), name, args);
}

com::HRESULT PlayerViews::GetViewpointCount(LONG* count) {
    const SelfReference hold(*this);
    if (count == nullptr) return com::E_POINTER;
    return IndexResult(CallShown("viewpointCount"), count);
}

com::HRESULT PlayerViews::GetViewpoint(LONG index, BSTR* name, BSTR* description) {
    const SelfReference hold(*this);
    if (name == nullptr || description == nullptr) return com::E_POINTER;
    *description = nullptr;
    const com::HRESULT status = TextResult(CallShown("viewpointName", {std::to_string(index)}), name);
    if (com::FAILED(status)) return status;
    const com::HRESULT described = TextResult(CallShown("viewpointDescription", {std::to_string(index)}), description);
    if (com::FAILED(described)) {
        com::SysFreeString(*name);
        *name = nullptr;
    }
    return described;
}

com::HRESULT PlayerViews::GetBoundViewpoint(LONG* index) {
    const SelfReference hold(*this);
    if (index == nullptr) return com::E_POINTER;
    return IndexResult(CallShown("boundViewpoint"), index);
}

com::HRESULT PlayerViews::BindViewpoint(LONG index, VARIANT_BOOL withTransition) {
    const SelfReference hold(*this);
    LONG count = 0;
    if (const com::HRESULT status = GetViewpointCount(&count); com::FAILED(status)) return status;
    if (index < 0 || index >= count) return com::E_INVALIDARG;
    return StatusResult(CallShown("bindViewpoint", {std::to_string(index), Flag(withTransition)}));
}

com::HRESULT PlayerViews::BindViewpointNamed(LPCOLESTR name, VARIANT_BOOL withTransition) {
    const SelfReference hold(*this);
    const BridgeResult answer = CallShown("bindViewpointNamed", {TextArgument(name), Flag(withTransition)});
    if (!answer.ok) return com::E_FAIL;
    return answer.value == "1" ? com::S_OK : com::E_INVALIDARG;
}

com::HRESULT PlayerViews::BindFirstViewpoint() {
    const SelfReference hold(*this);
    return StatusResult(CallShown("firstViewpointOfAll"));
}

com::HRESULT PlayerViews::BindLastViewpoint() {
    const SelfReference hold(*this);
    return StatusResult(CallShown("lastViewpointOfAll"));
}

com::HRESULT PlayerViews::BindPreviousViewpoint() {
    const SelfReference hold(*this);
    return StatusResult(CallShown("previousViewpointOfAll"));
}

com::HRESULT PlayerViews::BindNextViewpoint() {
    const SelfReference hold(*this);
    return StatusResult(CallShown("nextViewpointOfAll"));
}

com::HRESULT PlayerViews::ReturnToAuthoredView() {
    const SelfReference hold(*this);
    const std::shared_ptr<PlayerPage> page = ViewSession()->page;
    const com::HRESULT status = StatusResult(CallShown("authoredView"));
    if (com::FAILED(status) || ViewSession()->page != page) return status;
    // The user's view is the authored one now: nothing of it to keep.
    ViewMemory::Instance().ForgetView(page->ScenePath());
    page->ForgetUserView();
    return status;
}

com::HRESULT PlayerViews::ShowAll() {
    const SelfReference hold(*this);
    return StatusResult(CallShown("showAll"));
}

com::HRESULT PlayerViews::StraightenHorizon() {
    const SelfReference hold(*this);
    return StatusResult(CallShown("straightenHorizon"));
}

com::HRESULT PlayerViews::GetNavigationTypes(BSTR* allowed, BSTR* current) {
    const SelfReference hold(*this);
    if (allowed == nullptr || current == nullptr) return com::E_POINTER;
    *current = nullptr;
    const com::HRESULT status = TextResult(CallShown("navigationTypes"), allowed);
    if (com::FAILED(status)) return status;
    const com::HRESULT told = TextResult(CallShown("navigationType"), current);
    if (com::FAILED(told)) {
        com::SysFreeString(*allowed);
        *allowed = nullptr;
    }
    return told;
}

com::HRESULT PlayerViews::SetNavigationType(LPCOLESTR type) {
    const SelfReference hold(*this);
    BSTR allowed = nullptr;
    BSTR current = nullptr;
    if (const com::HRESULT status = GetNavigationTypes(&allowed, &current); com::FAILED(status)) return status;
    const std::string types = " " + com::Utf8FromBstr(allowed) + " ";
    com::SysFreeString(allowed);
    com::SysFreeString(current);
    const std::string wanted = TextArgument(type);
    if (wanted.empty() || wanted.find(' ') != std::string::npos || types.find(" " + wanted + " ") == std::string::npos) {
        return com::E_INVALIDARG;
    }
    return StatusResult(CallShown("setNavigationType", {wanted}));
}

com::HRESULT PlayerViews::GetHeadlight(VARIANT_BOOL* on) {
    const SelfReference hold(*this);
    return FlagResult(CallShown("headlight"), on);
}

com::HRESULT PlayerViews::SetHeadlight(VARIANT_BOOL on) {
    const SelfReference hold(*this);
    return StatusResult(CallShown("setHeadlight", {Flag(on)}));
}

com::HRESULT PlayerViews::GetPaused(VARIANT_BOOL* paused) {
    const SelfReference hold(*this);
    return FlagResult(CallShown("paused"), paused);
}

com::HRESULT PlayerViews::SetPaused(VARIANT_BOOL paused) {
    const SelfReference hold(*this);
    return StatusResult(CallShown("setPaused", {Flag(paused)}));
}

com::HRESULT PlayerViews::GetViewAsViewpoint(BSTR* x3dText) {
    const SelfReference hold(*this);
    if (x3dText == nullptr) return com::E_POINTER;
    *x3dText = nullptr;
    const BridgeResult answer = CallShown("userViewpoint");
    if (!answer.ok) return com::E_FAIL;
    const std::optional<UserViewpoint> view = ParseUserViewpoint(answer.value);
    if (!view) return com::E_FAIL;
    return TextResult(BridgeResult{true, ViewpointElement(*view), {}}, x3dText);
}

}  // namespace player
