#include "converter/translation/value_normaliser.h"

#include "converter/translation/as3_literal.h"

namespace brasswing {
namespace {

constexpr std::size_t kBlockSize = 1 << 16;

}  // namespace

void ValueNormaliser::Write(std::string_view trimmed) {
    std::size_t i = 0;
    while (i < trimmed.size()) {
        std::size_t end = i;
        while (end < trimmed.size() && IsPlain(trimmed[end])) ++end;
        if (end > i) {
            PutPlainRun(trimmed.substr(i, end - i));
            i = end;
            // The usual separator, one space between two plain runs, rewritten
            // as the steps would with nothing pending.
            if (i + 1 < trimmed.size() && trimmed[i] == ' ' && IsPlain(trimmed[i + 1])) {
                m_block.push_back(m_numeric ? ',' : ' ');
                ++i;
            }
        } else if (MayStartUnicodeLineEnd(trimmed[i]) && PutUnicodeLineEnd(trimmed, i)) {
            // Only a quoted string stops its plain runs there: a bare value never holds one.
        } else {
            CollapseSpaces(trimmed[i++]);
        }
        FlushIfFull();
    }
    if (m_spacePending) ExpandSeparators(' ');
    if (m_commaPending) Emit(',');
    m_out.Put(m_block);
}

// Bytes that no step rewrites.
bool ValueNormaliser::IsPlain(char c) const {
    if (c == ' ' || c == '\n' || c == ',') return false;
    return m_target == Target::Bare || (c != '\\' && c != '\'' && c != '\r' && !MayStartUnicodeLineEnd(c));
}

// Written as its escape, the character is text like any other: no step rewrites it.
bool ValueNormaliser::PutUnicodeLineEnd(std::string_view text, std::size_t& at) {
    std::size_t length = 0;
    const std::string_view escape = UnicodeLineEndEscape(text.substr(at), length);
    if (escape.empty()) return false;
    PutPlainRun(escape);
    at += length;
    return true;
}

// The same as passing each byte through the steps, without the per-byte work.
void ValueNormaliser::PutPlainRun(std::string_view run) {
    if (m_spacePending) ExpandSeparators(' ');
    if (m_commaPending) Emit(',');
    m_spacePending = false;
    m_commaPending = false;
    m_afterLineFeed = false;
    m_block.append(run);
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
    if (m_target == Target::Bare) {
        m_block.push_back(c);
        return;
    }
    const std::string_view escape = SingleQuotedEscape(c);
    if (escape.empty()) {
        m_block.push_back(c);
    } else {
        m_block.append(escape);
    }
}

void ValueNormaliser::FlushIfFull() {
    if (m_block.size() < kBlockSize) return;
    m_out.Put(m_block);
    m_block.clear();
}

}  // namespace brasswing
