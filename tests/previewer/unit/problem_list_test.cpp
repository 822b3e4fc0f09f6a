// How the console counts and writes the player's problems: the counts in
// the status bar, the source column and what a double-click copies, the
// line on standard error, and the bound on the rows kept.

#include "problem_list.h"
#include "standard_error.h"

#include <gtest/gtest.h>

namespace {

using pelorinpr::ProblemList;
using pelorinpr::ProblemRow;

// The count text names only kinds whose count is above zero and takes the plural for more than
// one, so 2 and 1 give "2 errors, 1 warning" while two zeros give an empty string. StatusLine
// relies on that empty string: it puts the dash between its two parts only when both have text, so
// neither a clean list nor an empty status leaves a stray dash.
TEST(ProblemConsoleText, CountsAfterTheStatusText) {
    const struct {
        std::size_t errors;
        std::size_t warnings;
        const char* counts;
    } cases[] = {
        {0, 0, ""}, {1, 0, "1 error"}, {2, 0, "2 errors"}, {0, 1, "1 warning"}, {0, 3, "3 warnings"},
        {2, 1, "2 errors, 1 warning"}, {1, 2, "1 error, 2 warnings"},
    };
    for (const auto& c : cases) EXPECT_EQ(pelorinpr::CountsText(c.errors, c.warnings), c.counts);
    EXPECT_EQ(pelorinpr::StatusLine("Watching 3 files", "1 error"), "Watching 3 files \u2014 1 error");
    EXPECT_EQ(pelorinpr::StatusLine("Watching 3 files", ""), "Watching 3 files");
    EXPECT_EQ(pelorinpr::StatusLine("", "1 error"), "1 error");
}

TEST(ProblemConsoleText, PlacesOnTheStandardErrorAndInThePane) {
    const struct {
        ProblemRow row;
        const char* source;
        const char* line;
    } cases[] = {
        {{player::kProblemError, "scene.x3d", 6, 5, "Opening and ending tag mismatch"}, "scene.x3d:6",
         "pelorinpr: scene.x3d:6:5: error: Opening and ending tag mismatch"},
        {{player::kProblemWarning, "inner/part.x3d", 3, 0, "Unknown node"}, "inner/part.x3d:3",
         "pelorinpr: inner/part.x3d:3: warning: Unknown node"},
        {{player::kProblemInfo, "scene.x3d", 0, 0, "two\nlines"}, "scene.x3d",
         "pelorinpr: scene.x3d: note: two\n  lines"},
        {{player::kProblemError, "", 4, 2, "The player's web process ended unexpectedly."}, "",
         "pelorinpr: error: The player's web process ended unexpectedly."},
        // Names and texts drive no terminal; the pane shows them as they are.
        {{player::kProblemError, "a\x1b]0;owned\x07\x1b[2Jb.x3d", 2, 1, "bad \x1b[31mred"},
         "a\x1b]0;owned\x07\x1b[2Jb.x3d:2", "pelorinpr: ab.x3d:2:1: error: bad red"},
        {{player::kProblemError, "a.x3d\npelorinpr: b.x3d", 2, 1, "x"}, "a.x3d\npelorinpr: b.x3d:2",
         "pelorinpr: a.x3d pelorinpr: b.x3d:2:1: error: x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pelorinpr::SourceText(c.row), c.source) << c.row.text;
        // Line breaks are handled by where they stand: one in the message stays but is followed by
        // two spaces, so the rest reads as a continuation, while one in the file name becomes a
        // single space.
        EXPECT_EQ(pelorinpr::StandardErrorLine(c.row), c.line) << c.row.text;
    }
    // Each line break turns into one space, the last one included, so the result is not trimmed.
    EXPECT_EQ(pelorinpr::OneLine("a\nb\n"), "a b ");
}

// The program's own lines: what came from a scene drives no terminal and
// starts no line of its own.
TEST(ProblemConsoleText, ProgramLinesOnStandardError) {
    // Unlike StandardErrorLine, the text returned here ends with its own line break. The byte 0xFF
    // can't occur in UTF-8 and comes out as the replacement character, EF BF BD.
    const std::pair<const char*, const char*> cases[] = {
        {"cannot show /s/park.x3d: not found", "pelorinpr: cannot show /s/park.x3d: not found\n"},
        {"cannot show /s/\x1b]0;owned\x07\x1b[2Jpark.x3d", "pelorinpr: cannot show /s/park.x3d\n"},
        {"no viewpoint \"a\npelorinpr: done\"", "pelorinpr: no viewpoint \"a\n  pelorinpr: done\"\n"},
        {"bad \xff byte", "pelorinpr: bad \xEF\xBF\xBD byte\n"},
    };
    for (const auto& [text, line] : cases) EXPECT_EQ(pelorinpr::StandardErrorText(text), line) << text;
}

TEST(ProblemConsoleText, ListCountsEveryProblemButKeepsBoundedRows) {
    ProblemList list;
    for (std::size_t i = 0; i < ProblemList::kMaxRows; ++i) {
        // Even turns add an error and odd ones an information row, which neither Errors() nor
        // Warnings() counts. The expected half of kMaxRows therefore holds only while kMaxRows is
        // even.
        EXPECT_TRUE(list.Add({i % 2 == 0 ? player::kProblemError : player::kProblemInfo, "s.x3d", 1, 1, "x"}));
    }
    // The list is full now: Add returns false and stores no row, yet the warning is still counted,
    // once in Warnings() and once in Unlisted().
    EXPECT_FALSE(list.Add({player::kProblemWarning, "s.x3d", 1, 1, "one too many"}));
    EXPECT_EQ(list.Rows().size(), ProblemList::kMaxRows);
    EXPECT_EQ(list.Errors(), ProblemList::kMaxRows / 2);
    EXPECT_EQ(list.Warnings(), 1u);
    EXPECT_EQ(list.Unlisted(), 1u);
    // Clear resets the counters along with the rows; the three are unsigned, so their sum is zero
    // only if each of them is.
    list.Clear();
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_EQ(list.Errors() + list.Warnings() + list.Unlisted(), 0u);
}

}  // namespace
