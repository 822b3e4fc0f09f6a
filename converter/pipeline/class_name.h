#pragma once
// The class a converted source declares is named after its file; a file
// name is not always an identifier, so the name is made one.

#include <string>
#include <string_view>

namespace brasswing {

// Every character that may stand inside an identifier (XID_Continue, or '$')
// stays and every other (a blank, '-', '+', bytes that are not UTF-8)
// becomes '_'; a name that then does not begin with an XID_Start character,
// '_' or '$', or that is a reserved word, a name the runtime defines at
// its top level (Object, Math, trace...) or one the compiler's library
// defines there (Image, Audio, console...), gets a '_' in front. A name that
// is an identifier already comes back unchanged. Identifier characters the
// compiler does not read as such (see class_name.cpp) count as others.
std::string LegalClassName(std::string_view name);

}  // namespace brasswing
