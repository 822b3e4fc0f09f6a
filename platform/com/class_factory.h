#pragma once
// What a component library exports: a class factory for each class it serves,
// and the list of those classes for registration.

#include "platform/com/unknown.h"

namespace com {

struct IClassFactory : IUnknown {
    static constexpr IID kIid{0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

    // `outer` must be null: no class of this layer is aggregated.
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;
};

inline constexpr const IID& IID_IClassFactory = IClassFactory::kIid;

// One class a library serves, as the registration writes it into the hive.
struct ClassRegistration {
    CLSID clsid;
    const char* progId;
    const char* description;
};

// The exported entry points, with C linkage, under these names.
inline constexpr const char* kGetClassObjectSymbol = "DllGetClassObject";
inline constexpr const char* kGetClassRegistrationsSymbol = "DllGetClassRegistrations";

// HRESULT DllGetClassObject(REFCLSID, REFIID, void**): a factory for the class.
using GetClassObjectFunction = HRESULT(REFCLSID clsid, REFIID iid, void** object);
// const ClassRegistration* DllGetClassRegistrations(UINT* count).
using GetClassRegistrationsFunction = const ClassRegistration*(UINT* count);

}  // namespace com
