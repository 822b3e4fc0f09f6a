#pragma once
// Reference counting and interface lookup shared by the player's objects,
// and the automation face of the scene objects, which offer no names.

#include "platform/com/dispatch.h"

namespace player {

template <class... Interfaces>
class ComObject : public Interfaces... {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    com::HRESULT QueryInterface(com::REFIID iid, void** object) override {
        if (object == nullptr) return com::E_POINTER;
        *object = Find(iid);
        if (*object == nullptr) return com::E_NOINTERFACE;
        AddRef();
        return com::S_OK;
    }
    com::ULONG AddRef() override { return ++m_references; }
    com::ULONG Release() override {
        const com::ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~ComObject() = default;
    // The interface pointer for `iid`, no reference added; null when not offered.
    virtual void* Find(com::REFIID iid) = 0;

private:
    com::ULONG m_references = 1;
};

// A reference an object holds on itself for the length of a call into its
// page: the call waits in the event loop, where its caller may let go of it.
template <class Object>
class SelfReference {
public:
    explicit SelfReference(Object& object) : m_object(object) { m_object.AddRef(); }
    ~SelfReference() { m_object.Release(); }
    SelfReference(const SelfReference&) = delete;
    SelfReference& operator=(const SelfReference&) = delete;

private:
    Object& m_object;
};

template <class... Interfaces>
class NamelessAutomation : public ComObject<Interfaces...> {
public:
    com::HRESULT GetTypeInfoCount(com::UINT* count) override {
        if (count == nullptr) return com::E_POINTER;
        *count = 0;
        return com::S_OK;
    }
    com::HRESULT GetTypeInfo(com::UINT, com::LCID, com::ITypeInfo** info) override {
        if (info != nullptr) *info = nullptr;
        return com::E_NOTIMPL;
    }
    com::HRESULT GetIDsOfNames(com::REFIID, com::LPOLESTR*, com::UINT count, com::LCID, com::DISPID* ids) override {
        for (com::UINT i = 0; ids != nullptr && i < count; ++i) ids[i] = com::DISPID_UNKNOWN;
        return com::DISP_E_UNKNOWNNAME;
    }
    com::HRESULT Invoke(com::DISPID, com::REFIID, com::LCID, com::WORD, com::DISPPARAMS*, com::VARIANT*,
                        com::EXCEPINFO*, com::UINT*) override {
        return com::DISP_E_MEMBERNOTFOUND;
    }
};

}  // namespace player
