/*
 * Plays a fixed world with one root node, reached by name or by index 0. Each call is recorded
 * first and then answered with constant text, a new node or a refusal. The scene keeps no nodes,
 * so successful lookups return separate objects.
 */
#include "recording_scene.h"

#include "recording_node.h"

#include <string>

namespace recording {

void* RecordingScene::Find(com::REFIID iid) {
    return IsOneOf<com::IUnknown, com::IDispatch, player::IX3DScene>(iid) ? static_cast<player::IX3DScene*>(this)
                                                                         : nullptr;
}

com::HRESULT RecordingScene::GetSpecificationVersion(com::BSTR* version) {
    return ProduceText(version, RecordCall("GetSpecificationVersion", 5, ""), "3.3");
}

com::HRESULT RecordingScene::GetEncoding(com::BSTR* encoding) {
    return ProduceText(encoding, RecordCall("GetEncoding", 6, ""), "XML");
}

com::HRESULT RecordingScene::GetWorldUrl(com::BSTR* url) {
    // Succeeds with empty text, which differs from the null string an arranged Null gives.
    return ProduceText(url, RecordCall("GetWorldUrl", 7, ""), "");
}

com::HRESULT RecordingScene::GetRootNodeCount(com::LONG* count) {
    // Must agree with GetRootNode, which accepts index 0 alone.
    return ProduceValue(count, RecordCall("GetRootNodeCount", 8, ""), com::LONG{1});
}

com::HRESULT RecordingScene::FindNode(com::LPCOLESTR name, player::IX3DNode** node) {
    const Outcome outcome = RecordCall("FindNode", 9, Quote(name));
    // Null is tested first because a string view cannot be built from it. The comparison is exact,
    // so "protoinstance1" is refused.
    if (name == nullptr || std::u16string_view(name) != RecordingNode::kProtoInstance) {
        if (node != nullptr) *node = nullptr;
        return com::E_INVALIDARG;
    }
    // Two lookups in a row give "node:ProtoInstance1/1" and "node:ProtoInstance1/2", and the
    // caller has to release both.
    return Produce(node, outcome, [] { return new RecordingNode(RecordingNode::Kind::ProtoInstance); });
}

com::HRESULT RecordingScene::GetRootNode(com::LONG index, player::IX3DNode** node) {
    const Outcome outcome = RecordCall("GetRootNode", 10, std::to_string(index));
    // The index is checked before the outcome, so index 1 is E_INVALIDARG even when Null is
    // arranged.
    if (index != 0) {
        if (node != nullptr) *node = nullptr;
        return com::E_INVALIDARG;
    }
    return Produce(node, outcome, [] { return new RecordingNode(RecordingNode::Kind::ProtoInstance); });
}

com::HRESULT RecordingScene::CreateNode(com::LPCOLESTR typeName, player::IX3DNode** node) {
    RecordCall("CreateNode", 11, Quote(typeName));
    // No node is made, whatever the type name or the arranged outcome.
    if (node != nullptr) *node = nullptr;
    return com::E_NOTIMPL;
}

}  // namespace recording
