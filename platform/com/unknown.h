#pragma once
// The root interface of every component object. Interfaces are pure abstract
// classes without virtual destructors: a caller reaches a method by its
// position in the method table, so host and component must agree on the
// order of declaration, never on anything else.

#include "platform/com/com_types.h"
#include "platform/com/guid.h"

namespace com {

struct IUnknown {
    static constexpr IID kIid{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

    // On success *object holds one reference to the interface asked for; on
    // failure it is null.
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    // Both return the new count, for diagnostics only.
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

inline constexpr const IID& IID_IUnknown = IUnknown::kIid;

}  // namespace com
