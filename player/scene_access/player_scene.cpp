#include "player_scene.h"

#include "player_node.h"

namespace player {

com::HRESULT PlayerScene::FromAnswer(const SessionRef& session, const BridgeResult& answer, IX3DScene** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!answer.ok || answer.value.empty()) return com::E_FAIL;
    *out = new PlayerScene(session, answer.value);
    return com::S_OK;
}

void* PlayerScene::Find(com::REFIID iid) {
    if (iid == com::IID_IUnknown || iid == com::IID_IDispatch || iid == IX3DScene::kIid || iid == kOwnSceneIid) {
        return static_cast<IX3DScene*>(this);
    }
    return nullptr;
}

com::HRESULT PlayerScene::GetSpecificationVersion(BSTR* version) {
    return TextResult(CallPage(m_session, "specificationVersion", {m_handle}), version);
}

com::HRESULT PlayerScene::GetEncoding(BSTR* encoding) {
    return TextResult(CallPage(m_session, "encoding", {m_handle}), encoding);
}

com::HRESULT PlayerScene::GetWorldUrl(BSTR* url) { return TextResult(CallPage(m_session, "worldUrl", {m_handle}), url); }

com::HRESULT PlayerScene::GetRootNodeCount(LONG* count) {
    if (count == nullptr) return com::E_POINTER;
    double value = 0;
    const com::HRESULT status = NumberResult(CallPage(m_session, "rootNodeCount", {m_handle}), &value);
    if (com::SUCCEEDED(status)) *count = static_cast<LONG>(value);
    return status;
}

com::HRESULT PlayerScene::FindNode(LPCOLESTR name, IX3DNode** node) {
    if (node != nullptr) *node = nullptr;
    if (name == nullptr) return com::E_INVALIDARG;
    return PlayerNode::FromAnswer(m_session, CallPage(m_session, "findNode", {m_handle, TextArgument(name)}), node);
}

com::HRESULT PlayerScene::GetRootNode(LONG index, IX3DNode** node) {
    if (node != nullptr) *node = nullptr;
    if (index < 0) return com::E_INVALIDARG;
    return PlayerNode::FromAnswer(m_session, CallPage(m_session, "rootNode", {m_handle, std::to_string(index)}), node);
}

com::HRESULT PlayerScene::CreateNode(LPCOLESTR typeName, IX3DNode** node) {
    if (node != nullptr) *node = nullptr;
    if (typeName == nullptr) return com::E_INVALIDARG;
    return PlayerNode::FromAnswer(m_session, CallPage(m_session, "createNode", {m_handle, TextArgument(typeName)}),
                                  node);
}

}  // namespace player
