#pragma once
// Conversion between the programs' 8-bit text (UTF-8) and the wide text of
// component interfaces (UTF-16). File names are bytes and need not be valid
// UTF-8, so a byte that does not start a valid sequence travels as a lone
// surrogate U+DC80..U+DCFF and comes back as the same byte: a path handed to
// a component names the same file when the component converts it back.

#include "platform/com/bstr.h"

#include <string>
#include <string_view>

namespace com {

std::u16string WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::u16string_view text);

// A BSTR with the text converted; null only when out of memory.
BSTR SysAllocStringFromUtf8(std::string_view text);
// The text of a BSTR (all its characters, zeros included); "" for null.
std::string Utf8FromBstr(BSTR text);

}  // namespace com
