/*
 * Answers the browser interface by a fixed pattern: each interface method records its name, number
 * and arguments through RecordCall, then turns the Outcome it gets back into a result. The number
 * is the one after the @ in the recorded lines, as in LoadScene@18. Two strings carry over between
 * calls, the description and the path last loaded. What GetLoadedFiles and GetLoadState report can
 * also be arranged by a test through State().
 */
#include "recording_browser.h"

#include "recording_scene.h"
#include "recording_state.h"

namespace recording {

void* RecordingBrowser::Find(com::REFIID iid) {
    // All three interfaces are answered with the same pointer, so a caller comparing IUnknown
    // pointers sees one object.
    return IsOneOf<com::IUnknown, com::IDispatch, player::IX3DBrowser>(iid) ? static_cast<player::IX3DBrowser*>(this)
                                                                           : nullptr;
}

com::HRESULT RecordingBrowser::GetName(com::BSTR* name) {
    return ProduceText(name, RecordCall("GetName", 5, ""), "recording browser");
}

com::HRESULT RecordingBrowser::GetVersion(com::BSTR* version) {
    return ProduceText(version, RecordCall("GetVersion", 6, ""), "1.0");
}

com::HRESULT RecordingBrowser::GetCurrentSpeed(double* metresPerSecond) {
    return ProduceValue(metresPerSecond, RecordCall("GetCurrentSpeed", 7, ""), 0.0);
}

com::HRESULT RecordingBrowser::GetCurrentFrameRate(double* framesPerSecond) {
    return ProduceValue(framesPerSecond, RecordCall("GetCurrentFrameRate", 8, ""), 0.0);
}

com::HRESULT RecordingBrowser::GetDescription(com::BSTR* text) {
    return ProduceText(text, RecordCall("GetDescription", 9, ""), m_description);
}

com::HRESULT RecordingBrowser::SetDescription(com::LPCOLESTR text) {
    const Outcome outcome = RecordCall("SetDescription", 10, Quote(text));
    // A null text is recorded too, but it leaves the earlier description in place, as an arranged
    // failure does.
    if (outcome != Outcome::Failure && text != nullptr) m_description = com::Utf8FromWide(text);
    return Status(outcome);
}

com::HRESULT RecordingBrowser::CreateSceneFromString(com::BSTR x3dText, player::IX3DScene** scene) {
    // The text is only recorded, never parsed, so the new scene takes nothing from it.
    return Produce(scene, RecordCall("CreateSceneFromString", 11, QuoteBstr(x3dText)),
                   [] { return new RecordingScene; });
}

com::HRESULT RecordingBrowser::ReplaceScene(player::IX3DScene* scene) {
    // The scene is not kept: a later GetScene does not hand it back.
    return Status(RecordCall("ReplaceScene", 12, scene != nullptr ? "scene" : "null"));
}

com::HRESULT RecordingBrowser::BeginUpdate() { return Status(RecordCall("BeginUpdate", 13, "")); }

com::HRESULT RecordingBrowser::EndUpdate() { return Status(RecordCall("EndUpdate", 14, "")); }

com::HRESULT RecordingBrowser::FirstViewpoint() { return Status(RecordCall("FirstViewpoint", 15, "")); }

com::HRESULT RecordingBrowser::NextViewpoint() { return Status(RecordCall("NextViewpoint", 16, "")); }

com::HRESULT RecordingBrowser::Print(com::LPCOLESTR text) { return Status(RecordCall("Print", 17, Quote(text))); }

com::HRESULT RecordingBrowser::LoadScene(com::BSTR path) {
    const Outcome outcome = RecordCall("LoadScene", 18, QuoteBstr(path));
    // A load arranged to fail leaves the earlier path, so GetLoadedFiles goes on naming the scene
    // before it.
    if (outcome != Outcome::Failure) m_loadedPath = com::Utf8FromBstr(path);
    return Status(outcome);
}

com::HRESULT RecordingBrowser::GetScene(player::IX3DScene** scene) {
    return Produce(scene, RecordCall("GetScene", 19, ""), [] { return new RecordingScene; });
}

// Unless a test arranged a list, only the scene file itself: this browser
// reads nothing the scene names.
com::HRESULT RecordingBrowser::GetLoadedFiles(com::BSTR* paths) {
    // Being optional, an arranged empty list still counts as arranged and is not replaced by the
    // loaded path.
    const std::optional<std::string>& arranged = State().loadedFiles;
    return ProduceText(paths, RecordCall("GetLoadedFiles", 20, ""), arranged ? *arranged : m_loadedPath);
}

// Unless a test arranged another state, every load is shown at once.
com::HRESULT RecordingBrowser::GetLoadState(com::LONG* state, com::BSTR* message) {
    // Recorded once, and the one outcome serves both the message and the state.
    const Outcome outcome = RecordCall("GetLoadState", 21, "");
    const RecordingState& arranged = State();
    const com::LONG value = static_cast<com::LONG>(arranged.loadState.value_or(1));
    // A caller may pass null for the message, which is then skipped. Only state 2 carries the
    // arranged failure text; with nothing arranged the value is 1 and the message empty. If the
    // message cannot be produced, the method returns before it writes the state.
    if (message != nullptr && com::FAILED(ProduceText(message, outcome, value == 2 ? arranged.loadFailure : ""))) {
        return com::E_FAIL;
    }
    return ProduceValue(state, outcome, value);
}

}  // namespace recording
