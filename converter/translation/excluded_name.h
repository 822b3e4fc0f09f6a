#pragma once

#include <string_view>

namespace brasswing {

// Attributes and group keys the scene literal leaves out: empty names,
// normals (any name with "ormal" after its first character), colours and the
// grouping attribute itself.
bool IsExcludedName(std::string_view name);

}  // namespace brasswing
