/*
 * Writes one property line of the scene literal, choosing the form of the value from its content.
 * WriteField scans the value, then takes the first form that fits: numeric, quoted pieces,
 * boolean, and otherwise a single-quoted string. The output goes to m_outFile, which
 * WriteSceneFile opens before it starts on the nodes.
 */
#include "converter/pipeline/xml_parser.h"
#include "converter/translation/as3_literal.h"
#include "converter/translation/file_sink.h"
#include "converter/translation/plain_separated_list.h"
#include "converter/translation/quoted_pieces.h"
#include "converter/translation/value_normaliser.h"
#include "converter/translation/value_scan.h"

#include <algorithm>

namespace brasswing {
namespace {

// Fields that hold arrays even when they hold a single number.
bool IsArrayName(std::string_view name) {
    return name == "gestureMap" || name == "moodMap" || name == "hitPoint" || name == "hitTime";
}

// Changes ASCII letters only, whatever the locale.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `lower` must already be in lower case, as only `text` is folded.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) { return LowerAscii(a) == b; });
}

bool IsBoolean(std::string_view text) { return EqualsIgnoringCase(text, "true") || EqualsIgnoringCase(text, "false"); }

}  // namespace

void CXmlParser::WriteField(std::string_view name, bool last, std::string_view value) {
    const bool arrayName = IsArrayName(name);
    const ValueFlags flags = ScanValue(value);
    const std::string_view separator = last ? "" : ",";
    const std::string_view trimmed = TrimValue(value);

    FileSink out(m_outFile);
    out.Put(m_indent);
    PutPropertyName(out, name);
    out.Put(':');
    if (flags.numeric) {
        // A blank value is an empty array, also without a separator in it:
        // a property with no value at all would not compile.
        const bool list = flags.separated || arrayName || trimmed.empty();
        // The brackets depend on the whole value, so they are settled before any of it is written;
        // the closing one repeats the same test.
        if (list) out.Put('[');
        if (flags.plainSeparators) {
            WritePlainSeparatedList(out, trimmed);
        } else {
            ValueNormaliser(out, m_indent, true, ValueNormaliser::Target::Bare)
                .Write(flags.bareBlanks ? SpaceBareBlanks(trimmed) : trimmed);
        }
        if (list) out.Put(']');
    } else if (flags.quoted) {
        // Quoted pieces always form an array, even a single one.
        out.Put('[');
        PutJoinedPieces(out, trimmed);
        out.Put(']');
    } else if (IsBoolean(trimmed)) {
        // ActionScript's boolean literals are lower case, so "TRUE" is written as true.
        for (char c : trimmed) out.Put(LowerAscii(c));
    } else {
        out.Put('\'');
        // The surrounding quotes are written here, so this target is the single-quoted one, unlike
        // the bare numbers above.
        ValueNormaliser(out, m_indent, false, ValueNormaliser::Target::SingleQuoted).Write(trimmed);
        out.Put('\'');
    }
    // Empty for the last property, so no comma trails the list.
    out.Put(separator);
    out.Put('\n');
}

}  // namespace brasswing
