#pragma once
// Text the player hands out, as UTF-8, the BSTR freed.

#include "platform/com/bstr.h"
#include "platform/com/wide_text.h"

#include <string>

namespace testing_support {

inline std::string TakeText(com::BSTR text) {
    std::string utf8 = com::Utf8FromBstr(text);
    com::SysFreeString(text);
    return utf8;
}

}  // namespace testing_support
