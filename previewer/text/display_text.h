#pragma once
// Paths are bytes; the window shows them as text.

#include <wx/string.h>

#include <string>

namespace pelorinpr {

// UTF-8 text as it is; a name that is not UTF-8 still shows, its odd bytes as \ooo.
wxString DisplayText(const std::string& text);

}  // namespace pelorinpr
