#pragma once
// What every object of the recording component shares: its name in the
// record, its reference count, the outcomes arranged for its calls.

#include "recording_log.h"

#include "platform/com/dispatch.h"
#include "platform/com/wide_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace recording {

class RecordingObject {
public:
    RecordingObject(const RecordingObject&) = delete;
    RecordingObject& operator=(const RecordingObject&) = delete;

    const std::string& Name() const { return m_name; }

    // References the component takes and gives up for itself: not calls.
    void AddInternalReference() { ++m_references; }
    void ReleaseInternalReference();

protected:
    explicit RecordingObject(std::string kind);
    virtual ~RecordingObject() = default;

    // Records "<name> <method>@<position>(<arguments>)" (no position when 0)
    // and gives the outcome arranged for "<kind> <method>".
    Outcome RecordCall(std::string_view method, int position, std::string_view arguments);
    Outcome RecordQueryInterface(com::REFIID iid);
    com::ULONG RecordAddRef();
    com::ULONG RecordRelease();
    // What the object holds goes when its last reference does.
    virtual void OnFinalRelease() {}
    void RecordMisuse(std::string_view what);

private:
    friend void Reset();

    // Records "<name> <call>" and gives the outcome arranged for "<kind> <key>".
    Outcome Record(const std::string& call, const std::string& key);

    std::string m_kind;
    std::string m_name;
    com::ULONG m_references = 1;
    bool m_destroyed = false;
};

// Text arguments as the record shows them: quoted UTF-8, or null.
std::string Quote(com::LPCOLESTR text);
std::string QuoteBstr(com::BSTR text);
std::string InterfaceName(com::REFIID iid);

// The usual ending of a call with an out-parameter: a failure status and
// null, success and null, or success and what `make` gives.
template <class T, class Make>
com::HRESULT Produce(T** out, Outcome outcome, Make make) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (outcome == Outcome::Failure) return com::E_FAIL;
    if (outcome == Outcome::Null) return com::S_OK;
    *out = make();
    return *out == nullptr ? com::E_OUTOFMEMORY : com::S_OK;
}

com::HRESULT ProduceText(com::BSTR* out, Outcome outcome, std::string_view text);

template <class T>
com::HRESULT ProduceValue(T* out, Outcome outcome, T value) {
    if (out == nullptr) return com::E_POINTER;
    if (outcome == Outcome::Failure) return com::E_FAIL;
    *out = value;
    return com::S_OK;
}

inline com::HRESULT Status(Outcome outcome) { return outcome == Outcome::Failure ? com::E_FAIL : com::S_OK; }

// IUnknown for an object offering the interfaces `Interfaces`; Find names
// the interfaces it answers for.
template <class... Interfaces>
class RecordingCom : public Interfaces..., public RecordingObject {
public:
    com::HRESULT QueryInterface(com::REFIID iid, void** object) override {
        const Outcome outcome = RecordQueryInterface(iid);
        if (object == nullptr) return com::E_POINTER;
        *object = nullptr;
        if (outcome == Outcome::Failure) return com::E_NOINTERFACE;
        if (outcome == Outcome::Null) return com::S_OK;
        *object = Find(iid);
        if (*object == nullptr) return com::E_NOINTERFACE;
        AddInternalReference();
        return com::S_OK;
    }
    com::ULONG AddRef() override { return RecordAddRef(); }
    com::ULONG Release() override { return RecordRelease(); }

    // The interface pointer for `iid`, no reference added; null when not offered.
    virtual void* Find(com::REFIID iid) = 0;

protected:
    using RecordingObject::RecordingObject;
};

template <class Interface, class... Others>
bool IsOneOf(com::REFIID iid) {
    return iid == Interface::kIid || ((iid == Others::kIid) || ...);
}

// IDispatch of the scene objects: recorded, and offering no names.
template <class Interface>
class RecordingAutomation : public RecordingCom<Interface> {
public:
    com::HRESULT GetTypeInfoCount(com::UINT* count) override {
        return ProduceValue(count, this->RecordCall("GetTypeInfoCount", 1, ""), com::UINT{0});
    }
    com::HRESULT GetTypeInfo(com::UINT index, com::LCID locale, com::ITypeInfo** info) override {
        this->RecordCall("GetTypeInfo", 2, std::to_string(index) + ", " + std::to_string(locale));
        if (info != nullptr) *info = nullptr;
        return com::E_NOTIMPL;
    }
    com::HRESULT GetIDsOfNames(com::REFIID, com::LPOLESTR* names, com::UINT nameCount, com::LCID locale,
                               com::DISPID* ids) override {
        this->RecordCall("GetIDsOfNames", 3,
                         (nameCount > 0 && names != nullptr ? Quote(names[0]) : std::string("none")) + ", " +
                             std::to_string(nameCount) + ", " + std::to_string(locale));
        for (com::UINT i = 0; ids != nullptr && i < nameCount; ++i) ids[i] = com::DISPID_UNKNOWN;
        return com::DISP_E_UNKNOWNNAME;
    }
    com::HRESULT Invoke(com::DISPID member, com::REFIID, com::LCID, com::WORD flags, com::DISPPARAMS*,
                        com::VARIANT*, com::EXCEPINFO*, com::UINT*) override {
        this->RecordCall("Invoke", 4, std::to_string(member) + ", " + std::to_string(flags));
        return com::DISP_E_MEMBERNOTFOUND;
    }

protected:
    using RecordingCom<Interface>::RecordingCom;
};

}  // namespace recording
