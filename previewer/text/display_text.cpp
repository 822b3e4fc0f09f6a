/*
 * Decodes a path as strict UTF-8 first, and only when that fails with octal escapes.
 */
#include "display_text.h"

#include <wx/strconv.h>

namespace pelorinpr {

wxString DisplayText(const std::string& text) {
    const wxString utf8 = wxString::FromUTF8(text.data(), text.size());
    // Nothing decoded from a text that is not empty means invalid UTF-8.
    if (!utf8.empty() || text.empty()) return utf8;
    return wxString(text.data(), wxMBConvUTF8(wxMBConvUTF8::MAP_INVALID_UTF8_TO_OCTAL), text.size());
}

}  // namespace pelorinpr
