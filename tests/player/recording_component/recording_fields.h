/*
 * Answers the calls a host makes on a scene field, recording them on the way. The template handles
 * everything that depends just on name, type and access, and asks the derived class for the value
 * as text through ValueText. The two final classes fix the type and access strings and add their
 * typed getter and setter. Fields hold no link to the node that made them.
 */
#pragma once
// Fields: "avatarController" (SFNode) of the prototype instance, and the
// avatar controller's SFBool input events.

#include "recording_object.h"

#include "player/interfaces.h"

#include <string>

namespace recording {

// IX3DField's methods, shared by the field types.
template <class Interface>
class RecordingField : public RecordingAutomation<Interface> {
public:
    // One pointer serves all four ids, which relies on Interface deriving in a single line from
    // IX3DField, IDispatch and IUnknown.
    void* Find(com::REFIID iid) override {
        return IsOneOf<com::IUnknown, com::IDispatch, player::IX3DField, Interface>(iid) ? static_cast<Interface*>(this)
                                                                                       : nullptr;
    }

    // The call needs "this->" because the base class depends on the template parameter and its
    // members are not found by plain lookup.
    com::HRESULT GetName(com::BSTR* name) override { return ProduceText(name, this->RecordCall("GetName", 5, ""), m_name); }
    com::HRESULT GetTypeName(com::BSTR* typeName) override {
        return ProduceText(typeName, this->RecordCall("GetTypeName", 6, ""), m_typeName);
    }
    com::HRESULT GetAccessType(com::BSTR* accessType) override {
        return ProduceText(accessType, this->RecordCall("GetAccessType", 7, ""), m_accessType);
    }
    com::HRESULT IsReadable(com::VARIANT_BOOL* readable) override {
        // Readability follows from the access text: "inputOnly" gives false here and true in
        // IsWritable, "inputOutput" gives true in both.
        return ProduceValue(readable, this->RecordCall("IsReadable", 8, ""), Flag(m_accessType != "inputOnly"));
    }
    com::HRESULT IsWritable(com::VARIANT_BOOL* writable) override {
        return ProduceValue(writable, this->RecordCall("IsWritable", 9, ""), Flag(m_accessType != "outputOnly"));
    }
    com::HRESULT GetValueText(com::BSTR* text) override {
        return ProduceText(text, this->RecordCall("GetValueText", 10, ""), ValueText());
    }
    com::HRESULT SetValueText(com::LPCOLESTR text) override {
        // The text reaches the record, but the value stays as it was and an arranged outcome has
        // no effect.
        this->RecordCall("SetValueText", 11, Quote(text));
        return com::E_NOTIMPL;
    }
    com::HRESULT GetEventTime(double* seconds) override {
        return ProduceValue(seconds, this->RecordCall("GetEventTime", 12, ""), 0.0);
    }
    com::HRESULT GetNode(player::IX3DNode** owner) override {
        this->RecordCall("GetNode", 13, "");
        // The out-parameter is cleared even though the call is refused, so the caller does not see
        // a stale pointer.
        if (owner != nullptr) *owner = nullptr;
        return com::E_NOTIMPL;
    }

protected:
    // The base is initialised first, so the name is read for the kind before it is moved into
    // m_name. The kind carries the field's name: an outcome for one event is arranged as
    // "field:set_saveWR SetBoolValue".
    RecordingField(std::string name, std::string typeName, std::string accessType)
        : RecordingAutomation<Interface>("field:" + name),
          m_name(std::move(name)),
          m_typeName(std::move(typeName)),
          m_accessType(std::move(accessType)) {}

    virtual std::string ValueText() const = 0;

private:
    static com::VARIANT_BOOL Flag(bool value) { return value ? com::VARIANT_TRUE : com::VARIANT_FALSE; }

    std::string m_name;
    std::string m_typeName;
    std::string m_accessType;
};

class RecordingNodeField final : public RecordingField<player::IX3DSFNode> {
public:
    explicit RecordingNodeField(std::string name) : RecordingField(std::move(name), "SFNode", "inputOutput") {}

    com::HRESULT GetNodeValue(player::IX3DNode** node) override;
    com::HRESULT SetNodeValue(player::IX3DNode* node) override;

private:
    // Fixed text, so reading it creates no node and adds no "created" line.
    std::string ValueText() const override { return "AvatarController { }"; }
};

class RecordingBoolField final : public RecordingField<player::IX3DSFBool> {
public:
    explicit RecordingBoolField(std::string name) : RecordingField(std::move(name), "SFBool", "inputOnly") {}

    com::HRESULT GetBoolValue(com::LONG* value) override;
    com::HRESULT SetBoolValue(com::LONG value) override;

private:
    std::string ValueText() const override { return m_value != 0 ? "true" : "false"; }

    // Belongs to this object alone. A node makes a new field for every successful lookup, so a
    // value set through one is not seen through the next.
    com::LONG m_value = 0;
};

}  // namespace recording
