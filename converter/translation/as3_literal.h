#pragma once
// Pieces of ActionScript 3 literal syntax shared by the property lines.

#include "converter/translation/file_sink.h"

#include <cstddef>
#include <string_view>

namespace brasswing {

// A property name or group key: bare when it is an identifier that is no
// reserved word, otherwise a single-quoted string.
void PutPropertyName(FileSink& out, std::string_view name);

// Text inside a single-quoted or double-quoted string literal, escaped.
void PutSingleQuoted(FileSink& out, std::string_view text);
void PutDoubleQuoted(FileSink& out, std::string_view text);

// The escape sequence of a character inside a single-quoted string literal;
// empty when the character stands for itself.
std::string_view SingleQuotedEscape(char c);

// The same inside a double-quoted string literal whose escapes are already
// in place: only the line breaks still need one.
std::string_view DoubleQuotedEscape(char c);

// U+0085, U+2028 and U+2029 end a line for the compiler, inside a string as
// well. True for the first byte of their UTF-8 forms.
inline bool MayStartUnicodeLineEnd(char c) { return c == '\xC2' || c == '\xE2'; }

// The \u escape of the one of them `text` begins with, its UTF-8 form being
// `length` bytes long; empty when `text` begins with none of them.
std::string_view UnicodeLineEndEscape(std::string_view text, std::size_t& length);

}  // namespace brasswing
