#pragma once
// The converter's resources in the toolkit's terms: ids, icons and text.

#include <wx/iconbndl.h>
#include <wx/string.h>

#include <string>

namespace brasswing {

// OK and Cancel have stock ids of their own, the window menu's Close an id
// the toolkit accepts, static controls fresh ids; every other id is kept.
int ToWxId(int id);
int FromWxId(int wxId);

wxIconBundle LoadIcon(int id);

// Text is UTF-8 inside the program; bytes that are not UTF-8 (a file name
// from an older system) are shown as Latin-1 rather than as nothing.
wxString ToWxString(const std::string& text);
std::string FromWxString(const wxString& text);

}  // namespace brasswing
