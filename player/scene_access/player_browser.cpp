/*
 * Serves the browser's calls, many of them by sending a bridge call to the session's page through
 * CallPage and turning the answer into a status, a text, a number or a scene object. Loading, load
 * state, loaded files and the network setting use the session and its page directly. What the
 * methods share lives in the session: the page, the count of open updates and the online flag.
 * LoadScene hands that count to the page it loads into, and ExpectLoads goes by the online flag,
 * so the flag has to be set before loads are announced.
 */
#include "player_browser.h"

#include "player_scene.h"

#include "entity_check.h"

#include "platform/com/wide_text.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace player {
namespace {

// Parsing or replacing a large scene takes longer than a plain call.
constexpr std::chrono::milliseconds kSceneBound{60000};

}  // namespace

void* PlayerBrowser::Find(com::REFIID iid) {
    if (iid == com::IID_IUnknown || iid == com::IID_IDispatch || iid == IX3DBrowser::kIid) {
        // The object has many interface bases, so the identity ids must lead to the same one each
        // time: COM compares IUnknown pointers to tell objects apart. The casts matter because the
        // result is a void pointer; each must point at the base whose methods the caller will use.
        return static_cast<IX3DBrowser*>(this);
    }
    if (iid == IX3DViews::kIid) return static_cast<IX3DViews*>(this);
    if (iid == IX3DSnapshot::kIid) return static_cast<IX3DSnapshot*>(this);
    if (iid == IX3DCapture::kIid) return static_cast<IX3DCapture*>(this);
    if (iid == IX3DSceneInfo::kIid) return static_cast<IX3DSceneInfo*>(this);
    if (iid == IX3DProblems::kIid) return static_cast<IX3DProblems*>(this);
    if (iid == IX3DNetwork::kIid) return static_cast<IX3DNetwork*>(this);
    if (iid == IX3DPicking::kIid) return static_cast<IX3DPicking*>(this);
    if (iid == IX3DLoadSeries::kIid) return static_cast<IX3DLoadSeries*>(this);
    if (iid == IX3DInspection::kIid) return static_cast<IX3DInspection*>(this);
    return nullptr;
}

com::HRESULT PlayerBrowser::GetName(BSTR* name) {
    // Dropped only after the return value is computed, so `m_session`, which CallPage takes by
    // reference, outlives the wait.
    const SelfReference hold(*this);
    return TextResult(CallPage(m_session, bridge::kName), name);
}

com::HRESULT PlayerBrowser::GetVersion(BSTR* version) {
    const SelfReference hold(*this);
    return TextResult(CallPage(m_session, bridge::kVersion), version);
}

com::HRESULT PlayerBrowser::GetCurrentSpeed(double* metresPerSecond) {
    const SelfReference hold(*this);
    return NumberResult(CallPage(m_session, bridge::kSpeed), metresPerSecond);
}

com::HRESULT PlayerBrowser::GetCurrentFrameRate(double* framesPerSecond) {
    const SelfReference hold(*this);
    return NumberResult(CallPage(m_session, bridge::kFrameRate), framesPerSecond);
}

com::HRESULT PlayerBrowser::GetDescription(BSTR* text) {
    const SelfReference hold(*this);
    return TextResult(CallPage(m_session, bridge::kDescription), text);
}

com::HRESULT PlayerBrowser::SetDescription(LPCOLESTR text) {
    const SelfReference hold(*this);
    return StatusResult(CallPage(m_session, bridge::kSetDescription, {TextArgument(text)}));
}

com::HRESULT PlayerBrowser::CreateSceneFromString(BSTR x3dText, IX3DScene** scene) {
    const SelfReference hold(*this);
    // Cleared ahead of the checks, so a refused text also leaves the host with a null scene.
    if (scene != nullptr) *scene = nullptr;
    if (x3dText == nullptr) return com::E_INVALIDARG;
    const std::string text = com::Utf8FromBstr(x3dText);
    // The page's parser would expand them without bound, as in a scene file.
    if (const std::optional<std::string> refusal = EntityRefusalOfText(text)) {
        std::fprintf(stderr, "pelorinpr: scene text refused: %s\n", refusal->c_str());
        std::fflush(stderr);
        return com::E_INVALIDARG;
    }
    return PlayerScene::FromAnswer(m_session, CallPage(m_session, bridge::kCreateSceneFromString, {text}, kSceneBound),
                                   scene);
}

com::HRESULT PlayerBrowser::ReplaceScene(IX3DScene* scene) {
    const SelfReference hold(*this);
    if (scene == nullptr) return com::E_INVALIDARG;
    IX3DScene* own = nullptr;
    if (com::FAILED(scene->QueryInterface(kOwnSceneIid, reinterpret_cast<void**>(&own))) || own == nullptr) {
        return com::E_INVALIDARG;
    }
    // The cast holds because the private id is how the player recognises a scene object of its
    // own; another implementation's scene has already been turned away.
    const PageHandle& handle = static_cast<PlayerScene*>(own)->Handle();
    const bool foreign = !handle.BelongsTo(m_session);
    // Copied before the Release below, which may destroy the scene and its handle with it.
    const std::string id = handle.Id();
    own->Release();
    if (foreign) return com::E_INVALIDARG;
    return StatusResult(CallPage(m_session, bridge::kReplaceScene, {id}, kSceneBound));
}

com::HRESULT PlayerBrowser::BeginUpdate() {
    const SelfReference hold(*this);
    const com::HRESULT status = StatusResult(CallPage(m_session, bridge::kBeginUpdate));
    // Counts only the begins the page accepted, so the number LoadScene passes on matches the
    // updates really open.
    if (com::SUCCEEDED(status)) ++m_session->openUpdates;
    return status;
}

com::HRESULT PlayerBrowser::EndUpdate() {
    const SelfReference hold(*this);
    const com::HRESULT status = StatusResult(CallPage(m_session, bridge::kEndUpdate));
    if (com::SUCCEEDED(status)) --m_session->openUpdates;
    return status;
}

com::HRESULT PlayerBrowser::FirstViewpoint() {
    const SelfReference hold(*this);
    return StatusResult(CallPage(m_session, bridge::kFirstViewpoint));
}

com::HRESULT PlayerBrowser::NextViewpoint() {
    const SelfReference hold(*this);
    return StatusResult(CallPage(m_session, bridge::kNextViewpoint));
}

com::HRESULT PlayerBrowser::Print(LPCOLESTR text) {
    const SelfReference hold(*this);
    return StatusResult(CallPage(m_session, bridge::kPrint, {TextArgument(text)}));
}

com::HRESULT PlayerBrowser::LoadScene(BSTR path) {
    if (!m_session->page) return com::E_FAIL;
    const std::string text = com::Utf8FromBstr(path);
    // No file named: the view stays empty.
    if (text.empty()) return com::S_OK;
    std::error_code error;
    // A relative path is taken from the process's current directory. The later lexically_normal
    // works on the text alone: "/a/b/../c.x3d" becomes "/a/c.x3d" without following links.
    const std::filesystem::path absolute = std::filesystem::absolute(text, error);
    if (error) return com::E_INVALIDARG;
    // Must come before Load, and the page is read from the session again afterwards, because
    // renewing may put another page in its place.
    m_session->RenewUsedPage();
    m_session->page->Load(absolute.lexically_normal(), m_session->openUpdates);
    return com::S_OK;
}

com::HRESULT PlayerBrowser::GetScene(IX3DScene** scene) {
    const SelfReference hold(*this);
    // A load under way has no scene to give yet, and its page may be busy
    // for long (a large scene, a script that never returns): no waiting.
    if (const std::shared_ptr<PlayerPage> page = m_session->page; page && page->State() == LoadState::Loading) {
        if (scene != nullptr) *scene = nullptr;
        return com::E_FAIL;
    }
    return PlayerScene::FromAnswer(m_session, CallPage(m_session, bridge::kScene), scene);
}

com::HRESULT PlayerBrowser::GetLoadedFiles(BSTR* paths) {
    if (paths == nullptr) return com::E_POINTER;
    *paths = nullptr;
    const std::shared_ptr<PlayerPage> page = m_session->page;
    if (!page) return com::E_FAIL;
    std::string lines;
    for (const std::filesystem::path& file : page->LoadedFiles()) {
        // A newline separates the paths in the answer, so a name containing one would read as two
        // files; it is left out.
        if (file.native().find('\n') != std::string::npos) continue;
        lines += file.native();
        lines += '\n';
    }
    // Drops the separator after the last path: "/a" and "/b" give "/a", a newline, "/b". No files
    // give an empty text and still succeed.
    if (!lines.empty()) lines.pop_back();
    return TextResult(BridgeResult{true, lines, {}}, paths);
}

com::HRESULT PlayerBrowser::GetLoadState(LONG* state, BSTR* message) {
    if (message != nullptr) *message = nullptr;
    if (state == nullptr) return com::E_POINTER;
    const std::shared_ptr<PlayerPage> page = m_session->page;
    if (!page) return com::E_FAIL;
    *state = static_cast<LONG>(page->State());
    // The message is optional, the state is not. When asked for, the message is empty unless the
    // load has failed.
    if (message == nullptr) return com::S_OK;
    return TextResult(BridgeResult{true, page->State() == LoadState::Failed ? page->LoadError() : "", {}}, message);
}

com::HRESULT PlayerBrowser::SetDownloadFromNetwork(VARIANT_BOOL on) {
    // Only stored here; the page shown now is not told. ExpectLoads compares this flag with the
    // page's own setting.
    m_session->online = on != com::VARIANT_FALSE;
    return com::S_OK;
}

com::HRESULT PlayerBrowser::GetDownloadFromNetwork(VARIANT_BOOL* on) {
    if (on == nullptr) return com::E_POINTER;
    *on = m_session->online ? com::VARIANT_TRUE : com::VARIANT_FALSE;
    return com::S_OK;
}

com::HRESULT PlayerBrowser::ExpectLoads(LONG count) {
    if (count < 0) return com::E_INVALIDARG;
    // Every load gets a fresh page; the first goes to the page shown now
    // while no scene has touched it.
    const std::shared_ptr<PlayerPage> page = m_session->page;
    const bool freshShown = page && !page->Used() && page->Online() == m_session->online;
    // With a fresh page shown, a count of 3 asks the pool for 2 more. A count of 0 stays 0 rather
    // than becoming -1. A page whose online setting differs from the session's does not count as
    // fresh.
    PagePool::ExpectTakes(static_cast<int>(count) - (freshShown && count > 0 ? 1 : 0), m_session->online);
    return com::S_OK;
}

}  // namespace player
