/*
 * Compares names case-sensitively; "normalIndex" is excluded because "ormal" sits at position 1,
 * while "ormal" alone is kept.
 */
#include "converter/translation/excluded_name.h"

namespace brasswing {

bool IsExcludedName(std::string_view name) {
    if (name.empty()) return true;
    const std::size_t normal = name.find("ormal");
    if (normal != std::string_view::npos && normal > 0) return true;
    return name == "containerField" || name == "colorIndex" || name == "color";
}

}  // namespace brasswing
