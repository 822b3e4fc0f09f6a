#include "converter/translation/as3_literal.h"

#include <algorithm>
#include <iterator>

namespace brasswing {
namespace {

constexpr std::string_view kReservedWords[] = {
    "as",       "break",   "case",      "catch",     "class",    "const",   "continue",   "default",
    "delete",   "do",      "else",      "extends",   "false",    "finally", "for",        "function",
    "if",       "implements", "import", "in",        "instanceof", "interface", "internal", "is",
    "native",   "new",     "null",      "package",   "private",  "protected", "public",   "return",
    "super",    "switch",  "this",      "throw",     "to",       "true",    "try",        "typeof",
    "use",      "var",     "void",      "while",     "with",     "each",    "get",        "set",
    "namespace", "include", "dynamic",  "final",     "override", "static",
};

bool IsIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

bool IsIdentifierPart(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }

bool IsBareName(std::string_view name) {
    if (name.empty() || !IsIdentifierStart(name.front())) return false;
    if (!std::all_of(name.begin() + 1, name.end(), IsIdentifierPart)) return false;
    return std::find(std::begin(kReservedWords), std::end(kReservedWords), name) == std::end(kReservedWords);
}

}  // namespace

void PutPropertyName(FileSink& out, std::string_view name) {
    if (IsBareName(name)) {
        out.Put(name);
        return;
    }
    out.Put('\'');
    for (char c : name) PutInSingleQuotes(out, c);
    out.Put('\'');
}

void PutInSingleQuotes(FileSink& out, char c) {
    switch (c) {
        case '\\': out.Put("\\\\"); break;
        case '\'': out.Put("\\'"); break;
        case '\n': out.Put("\\n"); break;
        case '\r': out.Put("\\r"); break;
        default: out.Put(c);
    }
}

void PutInDoubleQuotes(FileSink& out, char c) {
    switch (c) {
        case '\n': out.Put("\\n"); break;
        case '\r': out.Put("\\r"); break;
        default: out.Put(c);
    }
}

}  // namespace brasswing
