#include "converter/translation/value_normaliser.h"

#include "converter/translation/as3_literal.h"

namespace brasswing {

void ValueNormaliser::Write(std::string_view trimmed) {
    for (char c : trimmed) CollapseSpaces(c);
    Finish();
}

// Spaces right after a line feed all go; any other run of spaces leaves one.
void ValueNormaliser::CollapseSpaces(char c) {
    if (c == ' ') {
        m_spacePending = !m_afterLineFeed;
        return;
    }
    if (m_spacePending) ExpandSeparators(' ');
    m_spacePending = false;
    m_afterLineFeed = c == '\n';
    ExpandSeparators(c);
}

void ValueNormaliser::ExpandSeparators(char c) {
    if (c == ' ' && m_numeric) {
        HalveCommaPairs(',');
    } else if (c == '\n') {
        HalveCommaPairs(',');
        HalveCommaPairs('\n');
        for (char space : m_indent) HalveCommaPairs(space);
    } else {
        HalveCommaPairs(c);
    }
}

// A single left-to-right pass: of each ",," one comma stays, so three commas
// in a row become two.
void ValueNormaliser::HalveCommaPairs(char c) {
    if (c == ',') {
        if (m_commaPending) Emit(',');
        m_commaPending = !m_commaPending;
        return;
    }
    if (m_commaPending) Emit(',');
    m_commaPending = false;
    Emit(c);
}

void ValueNormaliser::Emit(char c) {
    if (m_target == Target::SingleQuoted) {
        PutInSingleQuotes(m_out, c);
    } else {
        m_out.Put(c);
    }
}

void ValueNormaliser::Finish() {
    if (m_spacePending) ExpandSeparators(' ');
    m_spacePending = false;
    if (m_commaPending) Emit(',');
    m_commaPending = false;
}

}  // namespace brasswing
