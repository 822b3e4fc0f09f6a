#pragma once
// Which names the native path writes bare or takes as the class.

#include <string_view>

namespace native {

// An ASCII identifier: a letter, `_` or `$`, then letters, digits, `_`, `$`.
bool IsAsciiIdentifier(std::string_view name);

// Words the full compiler treats as keywords or names of its own somewhere
// (reserved words, contextual keywords, and the global NaN, Infinity and
// undefined): as a bare key or a class name they go to it.
bool IsKeywordLike(std::string_view name);

}  // namespace native
