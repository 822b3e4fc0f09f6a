#pragma once
// Length-prefixed wide strings passed between hosts and components. The
// 32-bit byte length sits right before the first character and a zero
// follows the last, so a BSTR also reads as zero-terminated text.
// Every allocation is freed by SysFreeString, in whichever module.

#include "platform/com/com_types.h"

namespace com {

using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;

// A copy of zero-terminated text; null for null text or when out of memory.
BSTR SysAllocString(LPCOLESTR text);
// `length` characters from `text`, or zero-filled when `text` is null.
BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
void SysFreeString(BSTR text);
// Characters, not counting the terminating zero; 0 for null.
UINT SysStringLen(BSTR text);

}  // namespace com
