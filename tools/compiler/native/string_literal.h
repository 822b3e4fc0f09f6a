#pragma once
// Quoted strings of the scene literal, read into the UTF-8 the runtime will
// hold.

#include "source_reader.h"

#include <string>

namespace native {

// Reads from after the opening quote to after the closing `quote` and puts
// the text into `out`. Escapes read as the full compiler reads them: \b \f \n
// \r \t \v, \xHH, \uHHHH (a pair of them for a character beyond the 16-bit
// range) and, for any other character, the character itself (so \0 is "0").
// Throws Refusal for what it cannot read without doubt: bytes that are not
// UTF-8, line terminators, \x or \u without their hex digits, lone surrogates.
void ReadQuoted(SourceReader& in, int quote, std::string& out);

}  // namespace native
