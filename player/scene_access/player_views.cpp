/*
 * Serves the viewpoint, navigation, headlight and pause commands by calling into the page that
 * shows the scene. The page calls go through CallShown, which fails at once while no scene is
 * shown, and small helpers turn the text answers into COM values. Nothing is cached: binding by
 * index and setting a navigation type first ask the page what it allows. ReturnToAuthoredView also
 * clears the remembered user view.
 */
#include "player_views.h"

#include "bridge_codec.h"
#include "viewpoint_text.h"

#include "com_object.h"
#include "view_memory.h"

#include "platform/com/wide_text.h"

namespace player {
namespace {

std::string Flag(VARIANT_BOOL value) { return codec::FlagText(value != com::VARIANT_FALSE); }

// `*out` is written only when the call succeeded; a failed one leaves it as it was.
com::HRESULT FlagResult(const BridgeResult& answer, VARIANT_BOOL* out) {
    if (out == nullptr) return com::E_POINTER;
    if (!answer.ok) return com::E_FAIL;
    *out = codec::FlagOf(answer.value) ? com::VARIANT_TRUE : com::VARIANT_FALSE;
    return com::S_OK;
}

// Does not check `out`, so callers must refuse null first, as both callers here do.
com::HRESULT IndexResult(const BridgeResult& answer, LONG* out) {
    double value = 0;
    const com::HRESULT status = NumberResult(answer, &value);
    if (com::SUCCEEDED(status)) *out = static_cast<LONG>(value);
    return status;
}

}  // namespace

BridgeResult PlayerViews::CallShown(const BridgeCall& call, const std::vector<std::string>& args) {
    const std::shared_ptr<PlayerPage> page = ViewSession()->page;
    // The page must have been used by a load and that load must have reached Shown. In other
    // states the failure is made here and the page is not asked.
    if (!page || !page->Used() || page->State() != LoadState::Shown) {
        return BridgeResult::Failure("No scene is shown.");
    }
    return CallPage(ViewSession(), call, args);
}

com::HRESULT PlayerViews::GetViewpointCount(LONG* count) {
    const SelfReference hold(*this);
    if (count == nullptr) return com::E_POINTER;
    return IndexResult(CallShown(bridge::kViewpointCount), count);
}

// Gives both texts or neither. The index is not checked here but sent to the page as it is.
com::HRESULT PlayerViews::GetViewpoint(LONG index, BSTR* name, BSTR* description) {
    const SelfReference hold(*this);
    if (name == nullptr || description == nullptr) return com::E_POINTER;
    *description = nullptr;
    const com::HRESULT status = TextResult(CallShown(bridge::kViewpointName, {codec::NumberText(index)}), name);
    if (com::FAILED(status)) return status;
    const com::HRESULT described =
        TextResult(CallShown(bridge::kViewpointDescription, {codec::NumberText(index)}), description);
    if (com::FAILED(described)) {
        // The name was already allocated. A caller seeing a failure would not free it, so it is
        // released and nulled here.
        com::SysFreeString(*name);
        *name = nullptr;
    }
    return described;
}

com::HRESULT PlayerViews::GetBoundViewpoint(LONG* index) {
    const SelfReference hold(*this);
    if (index == nullptr) return com::E_POINTER;
    return IndexResult(CallShown(bridge::kBoundViewpoint), index);
}

com::HRESULT PlayerViews::BindViewpoint(LONG index, VARIANT_BOOL withTransition) {
    const SelfReference hold(*this);
    LONG count = 0;
    // Asked first so that a bad index gives E_INVALIDARG. With 3 viewpoints 0 to 2 pass and 3 is
    // refused; with none, each index is. When no scene is shown, this failure is returned instead.
    if (const com::HRESULT status = GetViewpointCount(&count); com::FAILED(status)) return status;
    if (index < 0 || index >= count) return com::E_INVALIDARG;
    return StatusResult(CallShown(bridge::kBindViewpoint, {codec::NumberText(index), Flag(withTransition)}));
}

com::HRESULT PlayerViews::BindViewpointNamed(LPCOLESTR name, VARIANT_BOOL withTransition) {
    const SelfReference hold(*this);
    const BridgeResult answer = CallShown(bridge::kBindViewpointNamed, {TextArgument(name), Flag(withTransition)});
    if (!answer.ok) return com::E_FAIL;
    // The call itself went well here; the flag in its answer tells whether the name was accepted,
    // and a false one is blamed on the argument.
    return codec::FlagOf(answer.value) ? com::S_OK : com::E_INVALIDARG;
}

com::HRESULT PlayerViews::BindFirstViewpoint() {
    const SelfReference hold(*this);
    return StatusResult(CallShown(bridge::kFirstViewpointOfAll));
}

com::HRESULT PlayerViews::BindLastViewpoint() {
    const SelfReference hold(*this);
    return StatusResult(CallShown(bridge::kLastViewpointOfAll));
}

com::HRESULT PlayerViews::BindPreviousViewpoint() {
    const SelfReference hold(*this);
    return StatusResult(CallShown(bridge::kPreviousViewpointOfAll));
}

com::HRESULT PlayerViews::BindNextViewpoint() {
    const SelfReference hold(*this);
    return StatusResult(CallShown(bridge::kNextViewpointOfAll));
}

com::HRESULT PlayerViews::ReturnToAuthoredView() {
    const SelfReference hold(*this);
    // Kept from before the call, to see below whether the session still has the same page.
    const std::shared_ptr<PlayerPage> page = ViewSession()->page;
    const com::HRESULT status = StatusResult(CallShown(bridge::kAuthoredView));
    // If another page took over during the call, its user view is not the one just reset and must
    // stay. Past this line `page` is not null, as CallShown succeeds only with a page.
    if (com::FAILED(status) || ViewSession()->page != page) return status;
    // The user's view is the authored one now: nothing of it to keep.
    ViewMemory::Instance().ForgetView(page->ScenePath());
    // The view is dropped in both places, the memory kept by scene path and the page itself; one
    // left behind could bring the old view back.
    page->ForgetUserView();
    return status;
}

com::HRESULT PlayerViews::ShowAll() {
    const SelfReference hold(*this);
    return StatusResult(CallShown(bridge::kShowAll));
}

com::HRESULT PlayerViews::StraightenHorizon() {
    const SelfReference hold(*this);
    return StatusResult(CallShown(bridge::kStraightenHorizon));
}

com::HRESULT PlayerViews::GetNavigationTypes(BSTR* allowed, BSTR* current) {
    const SelfReference hold(*this);
    if (allowed == nullptr || current == nullptr) return com::E_POINTER;
    *current = nullptr;
    const com::HRESULT status = TextResult(CallShown(bridge::kNavigationTypes), allowed);
    if (com::FAILED(status)) return status;
    const com::HRESULT told = TextResult(CallShown(bridge::kNavigationType), current);
    if (com::FAILED(told)) {
        // As with a viewpoint's two texts, the first is given back when the second fails.
        com::SysFreeString(*allowed);
        *allowed = nullptr;
    }
    return told;
}

com::HRESULT PlayerViews::SetNavigationType(LPCOLESTR type) {
    const SelfReference hold(*this);
    BSTR allowed = nullptr;
    BSTR current = nullptr;
    // Also the check that a scene is shown. `current` is not used, but GetNavigationTypes requires
    // both pointers, and both texts must be freed here.
    if (const com::HRESULT status = GetNavigationTypes(&allowed, &current); com::FAILED(status)) return status;
    const std::string types = com::Utf8FromBstr(allowed);
    com::SysFreeString(allowed);
    com::SysFreeString(current);
    const std::string wanted = TextArgument(type);
    // The type must be one of the words the page allows; others are refused without a call to set
    // them.
    if (!codec::HasWord(types, wanted)) return com::E_INVALIDARG;
    return StatusResult(CallShown(bridge::kSetNavigationType, {wanted}));
}

com::HRESULT PlayerViews::GetHeadlight(VARIANT_BOOL* on) {
    const SelfReference hold(*this);
    return FlagResult(CallShown(bridge::kHeadlight), on);
}

com::HRESULT PlayerViews::SetHeadlight(VARIANT_BOOL on) {
    const SelfReference hold(*this);
    return StatusResult(CallShown(bridge::kSetHeadlight, {Flag(on)}));
}

com::HRESULT PlayerViews::GetPaused(VARIANT_BOOL* paused) {
    const SelfReference hold(*this);
    return FlagResult(CallShown(bridge::kPaused), paused);
}

com::HRESULT PlayerViews::SetPaused(VARIANT_BOOL paused) {
    const SelfReference hold(*this);
    return StatusResult(CallShown(bridge::kSetPaused, {Flag(paused)}));
}

com::HRESULT PlayerViews::GetViewAsViewpoint(BSTR* x3dText) {
    const SelfReference hold(*this);
    if (x3dText == nullptr) return com::E_POINTER;
    *x3dText = nullptr;
    const BridgeResult answer = CallShown(bridge::kUserViewpoint);
    if (!answer.ok) return com::E_FAIL;
    // The answer must parse as a user viewpoint before an element is built from it; otherwise the
    // call fails and `*x3dText` stays null.
    const std::optional<UserViewpoint> view = ParseUserViewpoint(answer.value);
    if (!view) return com::E_FAIL;
    // Wrapped as a successful answer so that TextResult makes the caller's string here as
    // elsewhere.
    return TextResult(BridgeResult{true, ViewpointElement(*view), {}}, x3dText);
}

}  // namespace player
