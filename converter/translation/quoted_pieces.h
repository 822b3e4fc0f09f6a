#pragma once
// The string-list form of a field value: its double-quoted pieces, joined
// by commas; everything outside the pieces is dropped.

#include "converter/translation/file_sink.h"

#include <string_view>

namespace brasswing {

// Inside a piece a backslash escapes the next character. A piece that never
// closes is dropped and ends the search.
void PutJoinedPieces(FileSink& out, std::string_view value);

}  // namespace brasswing
