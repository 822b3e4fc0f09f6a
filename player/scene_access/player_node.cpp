/*
 * Turns questions about one node into page calls made through its handle, and the text answers
 * into COM results. Nodes come from FromAnswer, which wraps the handle text a page call gave back,
 * and fields from FieldFromAnswer, which ties a new PlayerField to this node. The methods that
 * hand out a field null the caller's pointer before they ask the page.
 */
#include "player_node.h"

#include "bridge_codec.h"
#include "player_field.h"

#include <optional>

#include <string>

namespace player {

com::HRESULT PlayerNode::FromAnswer(const SessionRef& session, const BridgeResult& answer, IX3DNode** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    // An answer that is ok but empty names no node, so it fails as a failed call does.
    if (!answer.ok || answer.value.empty()) return com::E_FAIL;
    *out = new PlayerNode(session, answer.value);
    return com::S_OK;
}

void* PlayerNode::Find(com::REFIID iid) {
    if (iid == com::IID_IUnknown || iid == com::IID_IDispatch || iid == IX3DNode::kIid || iid == kOwnNodeIid) {
        // Each accepted id gets the IX3DNode pointer, kOwnNodeIid included, so a caller asking by
        // that id must cast back from IX3DNode*.
        return static_cast<IX3DNode*>(this);
    }
    return nullptr;
}

com::HRESULT PlayerNode::GetTypeName(BSTR* typeName) {
    const SelfReference hold(*this);
    return TextResult(m_handle.Call(bridge::kNodeTypeName), typeName);
}

com::HRESULT PlayerNode::GetNodeName(BSTR* name) {
    const SelfReference hold(*this);
    return TextResult(m_handle.Call(bridge::kNodeName), name);
}

com::HRESULT PlayerNode::GetFieldCount(LONG* count) {
    const SelfReference hold(*this);
    if (count == nullptr) return com::E_POINTER;
    double value = 0;
    const com::HRESULT status = NumberResult(m_handle.Call(bridge::kFieldCount), &value);
    // On failure `*count` keeps what the caller had in it.
    if (com::SUCCEEDED(status)) *count = static_cast<LONG>(value);
    return status;
}

com::HRESULT PlayerNode::GetField(LPCOLESTR name, IX3DField** field) {
    const SelfReference hold(*this);
    if (field == nullptr) return com::E_POINTER;
    *field = nullptr;
    if (name == nullptr) return com::E_INVALIDARG;
    return FieldFromAnswer(m_handle.Call(bridge::kField, {TextArgument(name)}), field);
}

com::HRESULT PlayerNode::GetFieldAt(LONG index, IX3DField** field) {
    const SelfReference hold(*this);
    if (field == nullptr) return com::E_POINTER;
    *field = nullptr;
    // Only a negative index is refused here; one past the end goes to the page.
    if (index < 0) return com::E_INVALIDARG;
    return FieldFromAnswer(m_handle.Call(bridge::kFieldAt, {codec::NumberText(index)}), field);
}

com::HRESULT PlayerNode::FieldFromAnswer(const BridgeResult& answer, IX3DField** field) {
    if (!answer.ok) return com::E_FAIL;
    const std::optional<codec::FieldText> described = codec::FieldOf(answer.value);
    if (!described) return com::E_FAIL;
    *field = (new PlayerField(this, described->name, described->type, described->access))->AsField();
    return com::S_OK;
}

}  // namespace player
