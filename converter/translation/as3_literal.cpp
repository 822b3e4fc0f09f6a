/*
 * Writes names and texts as ActionScript 3 literals, escaping the characters that would end or
 * break them. PutPropertyName chooses between a bare name and a quoted one. Both quoted forms run
 * through PutEscaped and differ only in the escape function they pass; the Unicode line ends are
 * handled there because they span several bytes.
 */
#include "converter/translation/as3_literal.h"

#include "converter/translation/reserved_words.h"

#include <algorithm>

namespace brasswing {
namespace {

bool IsIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

bool IsIdentifierPart(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }

// "size" can go bare unless it is reserved; "3d" and "x-y" need quotes.
bool IsBareName(std::string_view name) {
    if (name.empty() || !IsIdentifierStart(name.front())) return false;
    if (!std::all_of(name.begin() + 1, name.end(), IsIdentifierPart)) return false;
    return !IsReservedWord(name);
}

// Bytes that stand for themselves in both string forms, but for the quotes and
// the backslash, which `escapeOf` decides.
bool NeedsLook(char c) { return c == '\\' || c == '\'' || c == '\n' || c == '\r' || MayStartUnicodeLineEnd(c); }

// Copies unchanged stretches in one piece: `run` marks the first byte not yet written. For a'b in
// single quotes, it puts "a" at i = 1, then the escape, sets `run` to 2, and the final Put writes
// "b".
void PutEscaped(FileSink& out, std::string_view text, std::string_view (*escapeOf)(char)) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (!NeedsLook(text[i])) {
            ++i;
            continue;
        }
        // Bytes of the source that the escape replaces: 1 for a plain character, 2 or 3 when
        // UnicodeLineEndEscape sets it.
        std::size_t length = 1;
        std::string_view escape = escapeOf(text[i]);
        if (escape.empty() && MayStartUnicodeLineEnd(text[i])) escape = UnicodeLineEndEscape(text.substr(i), length);
        // The byte only looked special, such as an apostrophe in double quotes or the first byte
        // of another UTF-8 character; it stays in the run.
        if (escape.empty()) {
            ++i;
            continue;
        }
        out.Put(text.substr(run, i - run));
        out.Put(escape);
        i += length;
        run = i;
    }
    out.Put(text.substr(run));
}

}  // namespace

void PutPropertyName(FileSink& out, std::string_view name) {
    if (IsBareName(name)) {
        out.Put(name);
        return;
    }
    out.Put('\'');
    PutSingleQuoted(out, name);
    out.Put('\'');
}

void PutSingleQuoted(FileSink& out, std::string_view text) { PutEscaped(out, text, SingleQuotedEscape); }

void PutDoubleQuoted(FileSink& out, std::string_view text) { PutEscaped(out, text, DoubleQuotedEscape); }

std::string_view SingleQuotedEscape(char c) {
    switch (c) {
        case '\\': return "\\\\";
        case '\'': return "\\'";
        // Line breaks are escaped alike in both forms.
        default: return DoubleQuotedEscape(c);
    }
}

std::string_view DoubleQuotedEscape(char c) {
    switch (c) {
        case '\n': return "\\n";
        case '\r': return "\\r";
        default: return {};
    }
}

// `length` is left as it was when nothing matches.
std::string_view UnicodeLineEndEscape(std::string_view text, std::size_t& length) {
    if (text.starts_with("\xC2\x85")) {
        length = 2;
        return "\\u0085";
    }
    if (text.starts_with("\xE2\x80\xA8")) {
        length = 3;
        return "\\u2028";
    }
    if (text.starts_with("\xE2\x80\xA9")) {
        length = 3;
        return "\\u2029";
    }
    return {};
}

}  // namespace brasswing
