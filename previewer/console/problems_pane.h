#pragma once
// The console pane under the view: one row per problem, with its
// severity, its source as "file:line" and its text. A double-click on a
// row with a file and a line puts "file:line" on the clipboard, for an
// editor's "go to".

#include "problem_list.h"

#include <wx/listctrl.h>

#include <string>
#include <vector>

namespace pelorinpr {

class CProblemsPane : public wxListCtrl {
public:
    explicit CProblemsPane(wxWindow* parent);

    void Append(const ProblemRow& row);
    // A row of the pane's own, not a problem: "Reloaded 14:02:31".
    void AppendNote(const wxString& text);
    // Says how many rows are not shown; its row stays the last.
    void ShowUnlisted(std::size_t count);
    void Reset();
    // What a double-click on the row copies; "" when it copies nothing.
    const std::string& CopiedText(long row) const;

private:
    long AppendRow(const wxString& severity, const std::string& source, const wxString& text);
    void OnActivated(wxListEvent& event);

    std::vector<std::string> m_sources;
    long m_unlistedRow = -1;
};

}  // namespace pelorinpr
