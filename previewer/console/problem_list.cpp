/*
 * Keeps the problems up to kMaxRows and words them for the pane, the status bar and standard
 * error. Add counts by severity before it looks at the room left, so the counts cover rows that
 * were not kept. Text bound for standard error passes through PrintableText first.
 */
#include "problem_list.h"

#include "string_table.h"

#include "printable_text.h"

#include <algorithm>

namespace pelorinpr {
namespace {

std::string Counted(std::size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

bool ProblemList::Add(ProblemRow row) {
    if (row.severity == player::kProblemError) ++m_errors;
    if (row.severity == player::kProblemWarning) ++m_warnings;
    // Row 2001 is the first one refused: it raises m_unlisted and leaves m_rows as it is.
    if (m_rows.size() == kMaxRows) {
        ++m_unlisted;
        return false;
    }
    m_rows.push_back(std::move(row));
    return true;
}

void ProblemList::Clear() {
    m_rows.clear();
    m_errors = m_warnings = m_unlisted = 0;
}

std::string CountsText(std::size_t errors, std::size_t warnings) {
    std::string text;
    if (errors > 0) text = Counted(errors, "error");
    if (errors > 0 && warnings > 0) text += ", ";
    if (warnings > 0) text += Counted(warnings, "warning");
    return text;
}

std::string StatusLine(const std::string& reloadText, const std::string& counts) {
    // With one part empty the sum is the other part, with no separator left hanging.
    if (reloadText.empty() || counts.empty()) return reloadText + counts;
    return reloadText + kStatusCountsSeparator + counts;
}

std::string SourceText(const ProblemRow& row) { return player::ProblemPlace(row.file, row.line, 0); }

std::string StandardErrorLine(const ProblemRow& row) {
    // The file's name is the scene's, or one the scene named: on one line.
    return player::ProblemLine(row.severity, OneLine(player::PrintableText(row.file)), row.line, row.column,
                               player::PrintableText(row.text));
}

std::string OneLine(const std::string& text) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

}  // namespace pelorinpr
