/*
 * Empties tagged values and finds the object inside one. The tag alone decides which union member
 * is read, so it must match what was stored.
 */
#include "variant.h"

#include "platform/com/dispatch.h"

namespace com {

void VariantInit(VARIANT* value) {
    value->vt = VT_EMPTY;
    value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
    value->punkVal = nullptr;
}

HRESULT VariantClear(VARIANT* value) {
    switch (value->vt) {
        case VT_EMPTY:
        case VT_I4:
        case VT_BOOL:
            break;
        case VT_BSTR:
            SysFreeString(value->bstrVal);
            break;
        case VT_UNKNOWN:
        case VT_DISPATCH:
            if (IUnknown* object = VariantObject(*value)) object->Release();
            break;
        default:
            return DISP_E_BADVARTYPE;
    }
    // Drops the stale pointer, so a second clear frees nothing.
    VariantInit(value);
    return S_OK;
}

IUnknown* VariantObject(const VARIANT& value) {
    if (value.vt == VT_UNKNOWN) return value.punkVal;
    // Converting to the base interface needs IDispatch complete, hence the dispatch.h include.
    if (value.vt == VT_DISPATCH) return value.pdispVal;
    return nullptr;
}

}  // namespace com
