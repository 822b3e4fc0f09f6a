#pragma once
// The tagged value of automation calls: arguments and results of
// IDispatch::Invoke. A VARIANT owns what it holds (a BSTR, one reference);
// VariantClear gives that up.

#include "platform/com/bstr.h"
#include "platform/com/com_types.h"

namespace com {

struct IUnknown;
struct IDispatch;

using VARTYPE = std::uint16_t;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_DISPATCH = 9;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_UNKNOWN = 13;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
    };
};

using VARIANTARG = VARIANT;

// Makes the value empty without looking at what it held.
void VariantInit(VARIANT* value);
// Frees the string or releases the object held, then makes the value empty.
// DISP_E_BADVARTYPE (value untouched) for a type this layer does not know.
HRESULT VariantClear(VARIANT* value);

// The object a VT_UNKNOWN or VT_DISPATCH value holds (no reference added);
// null for any other type.
IUnknown* VariantObject(const VARIANT& value);

}  // namespace com
