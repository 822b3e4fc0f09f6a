#pragma once
// What the console holds: the problems the player told since the last
// reload, how many are errors and warnings, and how each reads in the
// pane, in the status bar and on standard error.

#include "player/problems.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pelorinpr {

struct ProblemRow {
    player::ProblemSeverity severity = player::kProblemError;
    std::string file;  // relative to the scene's folder; "" when none
    int line = 0;
    int column = 0;
    std::string text;
};

class ProblemList {
public:
    // Rows kept at most: a script printing every frame would fill the
    // memory; the rest are counted.
    static constexpr std::size_t kMaxRows = 2000;

    // False when the row was only counted.
    bool Add(ProblemRow row);
    void Clear();

    const std::vector<ProblemRow>& Rows() const { return m_rows; }
    std::size_t Errors() const { return m_errors; }
    std::size_t Warnings() const { return m_warnings; }
    std::size_t Unlisted() const { return m_unlisted; }

private:
    std::vector<ProblemRow> m_rows;
    std::size_t m_errors = 0;
    std::size_t m_warnings = 0;
    std::size_t m_unlisted = 0;
};

// "2 errors, 1 warning", "1 error", "3 warnings"; "" when there are none.
std::string CountsText(std::size_t errors, std::size_t warnings);
// The status line: the reload text, then the counts when there are any.
std::string StatusLine(const std::string& reloadText, const std::string& counts);
// The pane's source column and what a double-click copies: "file:line",
// "file" without a line; "" without a file.
std::string SourceText(const ProblemRow& row);
// The line on standard error: "pelorinpr: scene.x3d:6:5: error: text".
std::string StandardErrorLine(const ProblemRow& row);
// The text on one line, for the pane.
std::string OneLine(const std::string& text);

}  // namespace pelorinpr
