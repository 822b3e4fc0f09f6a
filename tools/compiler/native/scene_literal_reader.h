#pragma once
// Reads the scene's object literal and turns it into code as it goes: the
// literal is never held, only a frame per open object or array.

#include "literal_code.h"
#include "source_reader.h"

#include <string>

namespace native {

// Reads one object literal from `in` (the first byte must be its `{`) up to
// its closing `}` and writes the code that builds it. Accepted: objects of
// bare ASCII identifier keys or quoted keys, arrays with holes, quoted
// strings, decimal numbers with an optional leading minus and subtractions of
// them, true, false, null, and blanks (space, tab, line feed, carriage
// return) between tokens.
// Anything else throws Refusal.
void ReadSceneLiteral(SourceReader& in, LiteralCode& code);

}  // namespace native
