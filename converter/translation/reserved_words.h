#pragma once
// The words ActionScript 3 reserves, or reads as keywords where the converter
// writes names: such a name can be neither a bare property name nor a class.

#include <algorithm>
#include <iterator>
#include <string_view>

namespace brasswing {

inline constexpr std::string_view kReservedWords[] = {
    "as",       "break",   "case",      "catch",     "class",    "const",   "continue",   "default",
    "delete",   "do",      "else",      "extends",   "false",    "finally", "for",        "function",
    "if",       "implements", "import", "in",        "instanceof", "interface", "internal", "is",
    "native",   "new",     "null",      "package",   "private",  "protected", "public",   "return",
    "super",    "switch",  "this",      "throw",     "to",       "true",    "try",        "typeof",
    "use",      "var",     "void",      "while",     "with",     "each",    "get",        "set",
    "namespace", "include", "dynamic",  "final",     "override", "static",
};

inline bool IsReservedWord(std::string_view name) {
    // Each is 2 to 10 lower-case letters: most names need no look at the list.
    if (name.size() < 2 || name.size() > 10 || name[0] < 'a' || name[0] > 'z') return false;
    return std::find(std::begin(kReservedWords), std::end(kReservedWords), name) != std::end(kReservedWords);
}

}  // namespace brasswing
