/*
 * Shows the problems in a list control and keeps in m_sources what a double-click on a row copies.
 * The entries of m_sources stand at the same indexes as the list's rows, so a row is added to both
 * together and Reset empties both. The row that tells of unlisted problems has its index in
 * m_unlistedRow, or -1 while there is none.
 */
#include "problems_pane.h"

#include "display_text.h"
#include "string_table.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace pelorinpr {
namespace {

// The values are column indexes for SetItem and must follow the order of the AppendColumn calls.
enum Column { kSeverity, kSource, kText };

}  // namespace

CProblemsPane::CProblemsPane(wxWindow* parent)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL) {
    AppendColumn(kConsoleSeverityColumn, wxLIST_FORMAT_LEFT, FromDIP(70));
    AppendColumn(kConsoleSourceColumn, wxLIST_FORMAT_LEFT, FromDIP(140));
    AppendColumn(kConsoleTextColumn, wxLIST_FORMAT_LEFT, FromDIP(900));
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CProblemsPane::OnActivated, this);
}

long CProblemsPane::AppendRow(const wxString& severity, const std::string& source, const wxString& text) {
    // The note of rows not shown stays below every row.
    const long at = m_unlistedRow >= 0 ? m_unlistedRow : GetItemCount();
    const long row = InsertItem(at, severity);
    SetItem(row, kSource, DisplayText(source));
    SetItem(row, kText, text);
    m_sources.insert(m_sources.begin() + row, source);
    // A row put in at the note's index pushes the note down: with the note at 3, the new row takes
    // 3 and the note moves to 4.
    if (m_unlistedRow >= 0) ++m_unlistedRow;
    return row;
}

void CProblemsPane::Append(const ProblemRow& row) {
    const long at = AppendRow(player::ProblemSeverityWord(row.severity), SourceText(row), DisplayText(OneLine(row.text)));
    // Without both a file and a line the source column keeps its text, but there is nothing to
    // copy.
    if (row.file.empty() || row.line <= 0) m_sources[static_cast<std::size_t>(at)].clear();
    EnsureVisible(at);
}

void CProblemsPane::AppendNote(const wxString& text) { AppendRow(wxString(), {}, text); }

void CProblemsPane::ShowUnlisted(std::size_t count) {
    const wxString text = wxString::Format(kConsoleCut, static_cast<unsigned long>(count));
    if (m_unlistedRow < 0) {
        m_unlistedRow = InsertItem(GetItemCount(), wxString());
        m_sources.emplace_back();
    }
    SetItem(m_unlistedRow, kText, text);
}

void CProblemsPane::Reset() {
    DeleteAllItems();
    m_sources.clear();
    m_unlistedRow = -1;
}

const std::string& CProblemsPane::CopiedText(long row) const {
    // Static, as the caller gets a reference that must outlive the call.
    static const std::string none;
    return row >= 0 && static_cast<std::size_t>(row) < m_sources.size() ? m_sources[static_cast<std::size_t>(row)]
                                                                         : none;
}

void CProblemsPane::OnActivated(wxListEvent& event) {
    const std::string& source = CopiedText(event.GetIndex());
    if (source.empty() || !wxTheClipboard->Open()) return;
    // The clipboard takes ownership of the data object.
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(source)));
    // Kept for other programs after this one ends.
    wxTheClipboard->Flush();
    wxTheClipboard->Close();
}

}  // namespace pelorinpr
