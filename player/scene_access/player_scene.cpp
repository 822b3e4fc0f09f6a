/*
 * Answers questions about one scene by calling the page through the scene's handle. Text and
 * number answers go back to the caller directly, while an answer that names a node goes through
 * PlayerNode::FromAnswer and becomes a new node object on the same session. The names and indexes
 * given are checked before the page is asked.
 */
#include "player_scene.h"

#include "bridge_codec.h"

#include "player_node.h"

namespace player {

com::HRESULT PlayerScene::FromAnswer(const SessionRef& session, const BridgeResult& answer, IX3DScene** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    // Empty text is no handle, so no scene object is made for it even when the call itself went
    // well.
    if (!answer.ok || answer.value.empty()) return com::E_FAIL;
    *out = new PlayerScene(session, answer.value);
    return com::S_OK;
}

void* PlayerScene::Find(com::REFIID iid) {
    if (iid == com::IID_IUnknown || iid == com::IID_IDispatch || iid == IX3DScene::kIid || iid == kOwnSceneIid) {
        // The pointer given out is the IX3DScene one for kOwnSceneIid too, so whoever asks by that
        // id must cast from IX3DScene* to reach the class.
        return static_cast<IX3DScene*>(this);
    }
    return nullptr;
}

com::HRESULT PlayerScene::GetSpecificationVersion(BSTR* version) {
    const SelfReference hold(*this);
    return TextResult(m_handle.Call(bridge::kSpecificationVersion), version);
}

com::HRESULT PlayerScene::GetEncoding(BSTR* encoding) {
    const SelfReference hold(*this);
    return TextResult(m_handle.Call(bridge::kEncoding), encoding);
}

com::HRESULT PlayerScene::GetWorldUrl(BSTR* url) {
    const SelfReference hold(*this);
    return TextResult(m_handle.Call(bridge::kWorldUrl), url);
}

com::HRESULT PlayerScene::GetRootNodeCount(LONG* count) {
    const SelfReference hold(*this);
    if (count == nullptr) return com::E_POINTER;
    double value = 0;
    const com::HRESULT status = NumberResult(m_handle.Call(bridge::kRootNodeCount), &value);
    if (com::SUCCEEDED(status)) *count = static_cast<LONG>(value);
    return status;
}

com::HRESULT PlayerScene::FindNode(LPCOLESTR name, IX3DNode** node) {
    const SelfReference hold(*this);
    // Only cleared here: a null `node` gets its E_POINTER from PlayerNode::FromAnswer.
    if (node != nullptr) *node = nullptr;
    if (name == nullptr) return com::E_INVALIDARG;
    return PlayerNode::FromAnswer(m_handle.Session(), m_handle.Call(bridge::kFindNode, {TextArgument(name)}), node);
}

com::HRESULT PlayerScene::GetRootNode(LONG index, IX3DNode** node) {
    const SelfReference hold(*this);
    if (node != nullptr) *node = nullptr;
    // The upper end is not checked here, as the count is known to the page alone.
    if (index < 0) return com::E_INVALIDARG;
    return PlayerNode::FromAnswer(m_handle.Session(), m_handle.Call(bridge::kRootNode, {codec::NumberText(index)}),
                                  node);
}

com::HRESULT PlayerScene::CreateNode(LPCOLESTR typeName, IX3DNode** node) {
    const SelfReference hold(*this);
    if (node != nullptr) *node = nullptr;
    if (typeName == nullptr) return com::E_INVALIDARG;
    return PlayerNode::FromAnswer(m_handle.Session(), m_handle.Call(bridge::kCreateNode, {TextArgument(typeName)}),
                                  node);
}

}  // namespace player
