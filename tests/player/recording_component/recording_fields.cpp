/*
 * Supplies the typed value calls of the two field classes: the node field makes a new controller
 * node for a successful read, the bool field keeps what was written.
 */
#include "recording_fields.h"

#include "recording_node.h"

namespace recording {

com::HRESULT RecordingNodeField::GetNodeValue(player::IX3DNode** node) {
    return Produce(node, RecordCall("GetNodeValue", 14, ""),
                   [] { return new RecordingNode(RecordingNode::Kind::AvatarController); });
}

// Recorded, then refused whatever outcome is arranged.
com::HRESULT RecordingNodeField::SetNodeValue(player::IX3DNode* node) {
    RecordCall("SetNodeValue", 15, node != nullptr ? "node" : "null");
    return com::E_NOTIMPL;
}

com::HRESULT RecordingBoolField::GetBoolValue(com::LONG* value) {
    return ProduceValue(value, RecordCall("GetBoolValue", 14, ""), m_value);
}

com::HRESULT RecordingBoolField::SetBoolValue(com::LONG value) {
    const Outcome outcome = RecordCall("SetBoolValue", 15, std::to_string(value));
    // Any nonzero value is stored as 1, so writing 5 reads back as 1. An arranged Failure keeps
    // the old value.
    if (outcome != Outcome::Failure) m_value = value != 0 ? 1 : 0;
    return Status(outcome);
}

}  // namespace recording
