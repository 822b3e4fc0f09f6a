/*
 * Turns calls on the component's objects into record lines and arranged answers, and runs their
 * reference count. Host calls pass through Record, which logs the line, looks up the outcome and
 * may run the event loop before returning. The component's own references skip Record and change
 * the count silently. An object whose count reaches zero is marked and parked in the shared state,
 * which lets later calls on it still be noticed.
 */
#include "recording_object.h"

#include "recording_state.h"

#include "platform/com/class_factory.h"
#include "platform/gui/ax_host_control.h"
#include "player/interfaces.h"

#include <utility>

namespace recording {

RecordingObject::RecordingObject(std::string kind) : m_kind(std::move(kind)) {
    RecordingState& state = State();
    // The counter is raised before use, so the first scene is "scene/1" and the next "scene/2";
    // clearing the counters in Reset starts again at 1.
    m_name = m_kind + "/" + std::to_string(++state.instances[m_kind]);
    ++state.live;
    state.Append(m_name + " created");
}

Outcome RecordingObject::Record(const std::string& call, const std::string& key) {
    if (m_destroyed) {
        RecordMisuse(call + " after destruction");
        return Outcome::Failure;
    }
    RecordingState& state = State();
    state.Append(m_name + " " + call);
    // Looked up before the wait, so an outcome set while the loop runs applies to later calls, not
    // to this one.
    const Outcome outcome = state.OutcomeOf(m_kind + " " + key);
    state.WaitIfArranged(m_kind + " " + key);
    // The wait may have run code that dropped the last reference. The flag can still be read
    // because the parked object has not been deleted.
    if (m_destroyed) {
        RecordMisuse(call + ": destroyed during its own call");
        return Outcome::Failure;
    }
    return outcome;
}

// For "SetBoolValue", 15 and "1" the line ends in "SetBoolValue@15(1)" while the key is plain
// "SetBoolValue", so one arrangement covers every argument.
Outcome RecordingObject::RecordCall(std::string_view method, int position, std::string_view arguments) {
    std::string call(method);
    if (position > 0) call += "@" + std::to_string(position);
    call += "(" + std::string(arguments) + ")";
    return Record(call, std::string(method));
}

Outcome RecordingObject::RecordQueryInterface(com::REFIID iid) {
    const std::string call = "QueryInterface(" + InterfaceName(iid) + ")";
    // Here the key includes the interface, so a test can refuse one interface and leave the others
    // answering.
    return Record(call, call);
}

com::ULONG RecordingObject::RecordAddRef() {
    Record("AddRef", "AddRef");
    // The count stays untouched once destroyed; 0 tells the caller there is no live object.
    return m_destroyed ? 0 : ++m_references;
}

com::ULONG RecordingObject::RecordRelease() {
    Record("Release", "Release");
    // Record has already counted the misuse; going on to the release would count it a second time.
    if (m_destroyed) return 0;
    ReleaseInternalReference();
    return m_references;
}

void RecordingObject::ReleaseInternalReference() {
    if (m_destroyed || m_references == 0) {
        RecordMisuse("Release past zero");
        return;
    }
    if (--m_references > 0) return;
    // Set before OnFinalRelease, so a host call that comes back to this object during the cleanup
    // is recorded as a misuse.
    m_destroyed = true;
    RecordingState& state = State();
    --state.live;
    state.Append(m_name + " destroyed");
    // Kept until Reset, so a late call is seen as a misuse, not a crash.
    state.destroyed.push_back(this);
    // Comes last, so this object's "destroyed" line stands before those of objects it lets go of.
    OnFinalRelease();
}

void RecordingObject::RecordMisuse(std::string_view what) {
    RecordingState& state = State();
    ++state.misuses;
    state.Append("ERROR " + m_name + " " + std::string(what));
}

std::string Quote(com::LPCOLESTR text) {
    if (text == nullptr) return "null";
    return "\"" + com::Utf8FromWide(text) + "\"";
}

std::string QuoteBstr(com::BSTR text) {
    if (text == nullptr) return "null";
    return "\"" + com::Utf8FromBstr(text) + "\"";
}

std::string InterfaceName(com::REFIID iid) {
    static const std::pair<const com::IID*, const char*> kKnown[] = {
        {&com::IID_NULL, "IID_NULL"},
        {&com::IUnknown::kIid, "IUnknown"},
        {&com::IDispatch::kIid, "IDispatch"},
        {&com::IClassFactory::kIid, "IClassFactory"},
        {&platform::IAxHostedControl::kIid, "IAxHostedControl"},
        {&player::IX3DBrowser::kIid, "IX3DBrowser"},
        {&player::IX3DScene::kIid, "IX3DScene"},
        {&player::IX3DNode::kIid, "IX3DNode"},
        {&player::IX3DField::kIid, "IX3DField"},
        {&player::IX3DSFNode::kIid, "IX3DSFNode"},
        {&player::IX3DSFBool::kIid, "IX3DSFBool"},
    };
    for (const auto& [known, name] : kKnown) {
        if (*known == iid) return name;
    }
    // An interface not in the table appears as its GUID text, which also serves as its key for
    // SetOutcome.
    return com::GuidToString(iid);
}

// The string is allocated just when the outcome calls for it, and then belongs to the caller.
com::HRESULT ProduceText(com::BSTR* out, Outcome outcome, std::string_view text) {
    return Produce(out, outcome, [&] { return com::SysAllocStringFromUtf8(text); });
}

}  // namespace recording
