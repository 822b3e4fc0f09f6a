#pragma once
// Pieces of ActionScript 3 literal syntax shared by the property lines.

#include "converter/translation/file_sink.h"

#include <string_view>

namespace brasswing {

// A property name or group key: bare when it is an identifier that is no
// reserved word, otherwise a single-quoted string.
void PutPropertyName(FileSink& out, std::string_view name);

// One character inside a single-quoted string literal.
void PutInSingleQuotes(FileSink& out, char c);

// One character inside a double-quoted string literal whose escapes are
// already in place: only the line breaks still need one.
void PutInDoubleQuotes(FileSink& out, char c);

}  // namespace brasswing
