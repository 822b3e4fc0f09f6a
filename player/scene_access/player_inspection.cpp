/*
 * Keeps the shading, bounding box and axes choices in the session and tells the page about them as
 * JSON. Each setter copies the session's current views, changes one member and hands the copy to
 * Draw, which stores it before it looks for a page. The getters answer from the session alone and
 * make no page call.
 */
#include "player_inspection.h"

#include "com_object.h"

namespace player {
namespace {

com::HRESULT FlagOut(bool value, VARIANT_BOOL* out) {
    if (out == nullptr) return com::E_POINTER;
    *out = value ? com::VARIANT_TRUE : com::VARIANT_FALSE;
    return com::S_OK;
}

}  // namespace

com::HRESULT PlayerInspection::Draw(InspectionViews views) {
    // Declared first, so it is released last, after the page call that still uses `session`.
    const SelfReference hold(*this);
    const SessionRef& session = InspectionSession();
    session->inspection = std::move(views);
    const std::shared_ptr<PlayerPage> page = session->page;
    // Without a page the views stay stored in the session, and that counts as success.
    if (!page) return com::S_OK;
    const std::string json = InspectionViewsJson(session->inspection);
    // A page no load has touched draws as the player does by itself.
    page->SetInspection(page->Used() || session->inspection != InspectionViews{} ? json : "");
    // The scene shown is drawn again before the answer, so a picture taken
    // next has the change.
    if (!page->Used() || page->State() != LoadState::Shown) return com::S_OK;
    // The session holds the new views by now, so a failed call reports its failure but does not
    // take them back.
    return StatusResult(CallPage(session, bridge::kSetInspection, {json}));
}

com::HRESULT PlayerInspection::SetShading(LPCOLESTR shading) {
    const std::optional<std::string> named = ShadingNamed(TextArgument(shading));
    // An unknown shading is refused before the session is touched.
    if (!named) return com::E_INVALIDARG;
    InspectionViews views = InspectionSession()->inspection;
    views.shading = *named;
    return Draw(std::move(views));
}

com::HRESULT PlayerInspection::GetShading(BSTR* shading) {
    return TextResult(BridgeResult{true, InspectionSession()->inspection.shading, {}}, shading);
}

com::HRESULT PlayerInspection::SetBoundingBoxes(VARIANT_BOOL on) {
    InspectionViews views = InspectionSession()->inspection;
    views.boundingBoxes = on != com::VARIANT_FALSE;
    return Draw(std::move(views));
}

com::HRESULT PlayerInspection::GetBoundingBoxes(VARIANT_BOOL* on) {
    return FlagOut(InspectionSession()->inspection.boundingBoxes, on);
}

com::HRESULT PlayerInspection::SetAxes(VARIANT_BOOL on) {
    InspectionViews views = InspectionSession()->inspection;
    views.axes = on != com::VARIANT_FALSE;
    return Draw(std::move(views));
}

com::HRESULT PlayerInspection::GetAxes(VARIANT_BOOL* on) { return FlagOut(InspectionSession()->inspection.axes, on); }

}  // namespace player
