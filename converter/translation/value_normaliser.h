#pragma once
// The rewrite of an unquoted field value: line-feed spaces dropped, runs of
// spaces collapsed, spaces made commas in numbers, line feeds continued at
// the current indentation, doubled commas halved.

#include "converter/translation/file_sink.h"

#include <string>
#include <string_view>

namespace brasswing {

class ValueNormaliser {
public:
    enum class Target { Bare, SingleQuoted };

    ValueNormaliser(FileSink& out, std::string_view indent, bool numeric, Target target)
        : m_out(out), m_indent(indent), m_numeric(numeric), m_target(target) {}

    // Writes the rewritten value in one pass. The repeated replacements reach
    // the same fixed point as repeating them pass by pass, in linear time.
    void Write(std::string_view trimmed);

private:
    bool IsPlain(char c) const;
    bool PutUnicodeLineEnd(std::string_view text, std::size_t& at);
    void PutPlainRun(std::string_view run);
    void CollapseSpaces(char c);
    void ExpandSeparators(char c);
    void HalveCommaPairs(char c);
    void Emit(char c);
    void FlushIfFull();

    FileSink& m_out;
    std::string_view m_indent;
    bool m_numeric;
    Target m_target;
    bool m_afterLineFeed = false;
    bool m_spacePending = false;
    bool m_commaPending = false;
    // Values run to tens of megabytes in pieces of a few bytes; they reach
    // the file in large blocks.
    std::string m_block;
};

}  // namespace brasswing
