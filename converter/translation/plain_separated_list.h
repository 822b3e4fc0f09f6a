#pragma once
// The rewrite of the usual numeric value, the bulk of a large scene.

#include "converter/translation/file_sink.h"

#include <string_view>

namespace brasswing {

// Writes a trimmed numeric value whose numbers stand apart by one space, one
// comma, or a comma and a space (ValueFlags::plainSeparators) as the rewrite
// would: each of these becomes one comma and nothing else changes.
void WritePlainSeparatedList(FileSink& out, std::string_view trimmed);

}  // namespace brasswing
