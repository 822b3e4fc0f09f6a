/*
 * Answers a host about one field of a node. Name, type and access type are given at construction
 * and answered from memory; values and the event time are asked of the page on each call. Those
 * calls go through Call to the owner's PageHandle, which refuses them once the session has moved
 * to another page. Node values travel as handles, an empty one standing for no node.
 */
#include "player_field.h"

#include "bridge_codec.h"

#include "player_node.h"

#include "platform/com/wide_text.h"

namespace player {
namespace {

com::HRESULT TextOut(BSTR* out, const std::string& text) {
    return TextResult(BridgeResult{true, text, {}}, out);
}

com::HRESULT BoolOut(VARIANT_BOOL* out, bool value) {
    if (out == nullptr) return com::E_POINTER;
    *out = value ? com::VARIANT_TRUE : com::VARIANT_FALSE;
    return com::S_OK;
}

}  // namespace

PlayerField::PlayerField(PlayerNode* owner, std::string name, std::string typeName, std::string accessType)
    : m_owner(owner),
      m_name(std::move(name)),
      m_typeName(std::move(typeName)),
      m_accessType(std::move(accessType)) {
    // Keeps the node, and so its page handle, alive for as long as the host holds the field, even
    // after it lets go of the node.
    m_owner->AddRef();
}

PlayerField::~PlayerField() { m_owner->Release(); }

void* PlayerField::Find(com::REFIID iid) {
    if (iid == com::IID_IUnknown || iid == com::IID_IDispatch || iid == IX3DField::kIid) return AsField();
    // The type gate lets a host learn a field's type by asking for the interface: an SFBool field
    // refuses IX3DSFNode.
    if (iid == IX3DSFNode::kIid && m_typeName == "SFNode") return static_cast<IX3DSFNode*>(this);
    if (iid == IX3DSFBool::kIid && m_typeName == "SFBool") return static_cast<IX3DSFBool*>(this);
    return nullptr;
}

BridgeResult PlayerField::Call(const BridgeCall& call, std::vector<std::string> args) const {
    // PageHandle::Call then puts the node's handle in front, so SetBoolValue sends handle, name,
    // flag in that order.
    args.insert(args.begin(), m_name);
    return m_owner->Handle().Call(call, std::move(args));
}

com::HRESULT PlayerField::GetName(BSTR* name) { return TextOut(name, m_name); }

com::HRESULT PlayerField::GetTypeName(BSTR* typeName) { return TextOut(typeName, m_typeName); }

com::HRESULT PlayerField::GetAccessType(BSTR* accessType) { return TextOut(accessType, m_accessType); }

com::HRESULT PlayerField::IsReadable(VARIANT_BOOL* readable) { return BoolOut(readable, m_accessType != "inputOnly"); }

com::HRESULT PlayerField::IsWritable(VARIANT_BOOL* writable) {
    // "initializeOnly" and "outputOnly" fields therefore report readable but not writable.
    return BoolOut(writable, m_accessType == "inputOnly" || m_accessType == "inputOutput");
}

com::HRESULT PlayerField::GetValueText(BSTR* text) {
    const SelfReference hold(*this);
    return TextResult(Call(bridge::kValue), text);
}

com::HRESULT PlayerField::SetValueText(LPCOLESTR text) {
    const SelfReference hold(*this);
    // Refused here because TextArgument would turn null into an empty text and set that as the
    // value.
    if (text == nullptr) return com::E_INVALIDARG;
    return StatusResult(Call(bridge::kSetValue, {TextArgument(text)}));
}

com::HRESULT PlayerField::GetEventTime(double* seconds) {
    const SelfReference hold(*this);
    return NumberResult(Call(bridge::kEventTime), seconds);
}

com::HRESULT PlayerField::GetNode(IX3DNode** owner) {
    if (owner == nullptr) return com::E_POINTER;
    // This reference is the caller's to release, apart from the one the field holds.
    m_owner->AddRef();
    *owner = m_owner;
    return com::S_OK;
}

com::HRESULT PlayerField::GetNodeValue(IX3DNode** node) {
    const SelfReference hold(*this);
    if (node == nullptr) return com::E_POINTER;
    *node = nullptr;
    const BridgeResult answer = Call(bridge::kNodeValue);
    // An empty answer means the field holds no node: a success, told apart by S_FALSE with a null
    // node. It has to be caught before FromAnswer, which expects a handle.
    if (answer.ok && answer.value.empty()) return com::S_FALSE;
    return PlayerNode::FromAnswer(m_owner->Handle().Session(), answer, node);
}

com::HRESULT PlayerField::SetNodeValue(IX3DNode* node) {
    const SelfReference hold(*this);
    // Stays empty for a null node, and the page is sent that empty handle.
    std::string valueHandle;
    if (node != nullptr) {
        IX3DNode* own = nullptr;
        if (com::FAILED(node->QueryInterface(kOwnNodeIid, reinterpret_cast<void**>(&own))) || own == nullptr) {
            return com::E_INVALIDARG;
        }
        const PageHandle& handle = static_cast<PlayerNode*>(own)->Handle();
        const bool foreign = !handle.BelongsTo(m_owner->Handle().Session());
        // Copied while the reference is still held; the handle may go with the Release.
        valueHandle = handle.Id();
        own->Release();
        if (foreign) return com::E_INVALIDARG;
    }
    return StatusResult(Call(bridge::kSetNodeValue, {valueHandle}));
}

com::HRESULT PlayerField::GetBoolValue(LONG* value) {
    const SelfReference hold(*this);
    if (value == nullptr) return com::E_POINTER;
    const BridgeResult answer = Call(bridge::kBoolValue);
    if (!answer.ok) return com::E_FAIL;
    *value = codec::FlagOf(answer.value) ? 1 : 0;
    return com::S_OK;
}

com::HRESULT PlayerField::SetBoolValue(LONG value) {
    const SelfReference hold(*this);
    // Any nonzero value is sent as true, so 7 and 1 mean the same.
    return StatusResult(Call(bridge::kSetBoolValue, {codec::FlagText(value != 0)}));
}

}  // namespace player
