/*
 * Answers for both kinds of scene node from one class, with m_kind choosing the names and the
 * field table. Lookups by name and by index both go through FieldName, which marks the end of the
 * table with an empty name, and then through MakeField. Each successful lookup creates a new field
 * object, whose first reference goes to the caller.
 */
#include "recording_node.h"

#include "recording_fields.h"

#include <string>

namespace recording {
namespace {

// Position in these tables is the index GetFieldAt takes, and the size is what GetFieldCount
// reports. An entry must not be empty, since an empty name ends the search in GetField.
constexpr std::string_view kProtoInstanceFields[] = {"avatarController"};
constexpr std::string_view kAvatarControllerFields[] = {"set_saveWR", "set_restoreWR"};

// The text becomes the start of the node's name in the record and of its outcome keys, as in
// "node:AvatarController GetField".
const char* KindName(RecordingNode::Kind kind) {
    return kind == RecordingNode::Kind::ProtoInstance ? "node:ProtoInstance1" : "node:AvatarController";
}

}  // namespace

RecordingNode::RecordingNode(Kind kind) : RecordingAutomation(KindName(kind)), m_kind(kind) {}

void* RecordingNode::Find(com::REFIID iid) {
    return IsOneOf<com::IUnknown, com::IDispatch, player::IX3DNode>(iid) ? static_cast<player::IX3DNode*>(this)
                                                                        : nullptr;
}

com::HRESULT RecordingNode::GetTypeName(com::BSTR* typeName) {
    return ProduceText(typeName, RecordCall("GetTypeName", 5, ""),
                       m_kind == Kind::ProtoInstance ? "AvatarKeeper" : "AvatarController");
}

com::HRESULT RecordingNode::GetNodeName(com::BSTR* name) {
    // The controller has no name: the call succeeds with empty text.
    return ProduceText(name, RecordCall("GetNodeName", 6, ""), m_kind == Kind::ProtoInstance ? "ProtoInstance1" : "");
}

com::HRESULT RecordingNode::GetFieldCount(com::LONG* count) {
    // Converted to LONG here because ProduceValue deduces one type from both the out-parameter and
    // the value.
    const com::LONG fields = m_kind == Kind::ProtoInstance ? std::size(kProtoInstanceFields)
                                                           : std::size(kAvatarControllerFields);
    return ProduceValue(count, RecordCall("GetFieldCount", 7, ""), fields);
}

com::HRESULT RecordingNode::GetField(com::LPCOLESTR name, player::IX3DField** field) {
    const Outcome outcome = RecordCall("GetField", 8, Quote(name));
    // A null name becomes an empty one, which matches nothing because the loop stops at the first
    // empty entry.
    const std::string wanted = name != nullptr ? com::Utf8FromWide(name) : std::string();
    // For the controller, "set_restoreWR" misses at 0 and matches at 1; an unknown name runs until
    // index 2 gives an empty name. The arranged outcome counts just for a match, so an unknown
    // name is E_INVALIDARG regardless.
    for (com::LONG i = 0; !FieldName(i).empty(); ++i) {
        if (FieldName(i) == wanted) return Produce(field, outcome, [&] { return MakeField(wanted); });
    }
    if (field != nullptr) *field = nullptr;
    return com::E_INVALIDARG;
}

com::HRESULT RecordingNode::GetFieldAt(com::LONG index, player::IX3DField** field) {
    const Outcome outcome = RecordCall("GetFieldAt", 9, std::to_string(index));
    const std::string_view name = FieldName(index);
    // An index outside the table, such as -1 or 1 on the prototype instance, is refused before the
    // arranged outcome is looked at.
    if (name.empty()) {
        if (field != nullptr) *field = nullptr;
        return com::E_INVALIDARG;
    }
    return Produce(field, outcome, [&] { return MakeField(name); });
}

// The views point at string literals, so they stay valid after the node is gone.
std::string_view RecordingNode::FieldName(com::LONG index) const {
    if (index < 0) return {};
    const auto at = static_cast<std::size_t>(index);
    if (m_kind == Kind::ProtoInstance) return at < std::size(kProtoInstanceFields) ? kProtoInstanceFields[at] : "";
    return at < std::size(kAvatarControllerFields) ? kAvatarControllerFields[at] : "";
}

// Does not check the name; both callers have already found it in this kind's table.
player::IX3DField* RecordingNode::MakeField(std::string_view name) const {
    if (m_kind == Kind::ProtoInstance) return new RecordingNodeField(std::string(name));
    return new RecordingBoolField(std::string(name));
}

}  // namespace recording
