#pragma once
// Late-bound calls by name: the automation interface and what its Invoke
// takes.

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace com {

// Type information is never offered by this layer's components; the
// interface only fills its place in IDispatch.
struct ITypeInfo;

inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 2048;
inline constexpr WORD DISPATCH_METHOD = 1;
inline constexpr WORD DISPATCH_PROPERTYGET = 2;
inline constexpr DISPID DISPID_UNKNOWN = -1;

struct DISPPARAMS {
    VARIANTARG* rgvarg;          // arguments, last one first
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

// Filled by Invoke when it returns DISP_E_EXCEPTION; the caller owns the
// strings and frees them with ClearExcepInfo.
struct EXCEPINFO {
    WORD wCode;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    SCODE scode;
};

void ClearExcepInfo(EXCEPINFO* info);

struct IDispatch : IUnknown {
    static constexpr IID kIid{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
    // `iid` is reserved and must be IID_NULL.
    virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT nameCount, LCID locale, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* argumentError) = 0;
};

inline constexpr const IID& IID_IDispatch = IDispatch::kIid;

}  // namespace com
