/*
 * Two case-sensitive tests on a name's bytes, neither depending on the locale. A caller wanting a
 * plain name needs both, since a word such as "class" passes the first.
 */
#include "names.h"

#include <algorithm>
#include <array>

namespace native {

bool IsAsciiIdentifier(std::string_view name) {
    const auto start = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; };
    const auto part = [&](char c) { return start(c) || (c >= '0' && c <= '9'); };
    // The empty check comes first because front() needs a character.
    return !name.empty() && start(name.front()) && std::all_of(name.begin() + 1, name.end(), part);
}

bool IsKeywordLike(std::string_view name) {
    // The size has to match the list: a spare entry would be an empty string and make an empty
    // name count as a keyword.
    static constexpr std::array<std::string_view, 64> kWords = {
        "as", "break", "case", "catch", "class", "const", "continue", "default", "delete", "do", "else",
        "extends", "false", "finally", "for", "function", "if", "implements", "import", "in", "instanceof",
        "interface", "internal", "is", "native", "new", "null", "package", "private", "protected", "public",
        "return", "super", "switch", "this", "throw", "to", "true", "try", "typeof", "use", "var", "void",
        "while", "with", "each", "get", "set", "namespace", "include", "dynamic", "final", "override",
        "static", "NaN", "Infinity", "undefined", "goto", "enum", "export", "debugger", "let", "yield", "arguments"};
    return std::find(kWords.begin(), kWords.end(), name) != kWords.end();
}

}  // namespace native
