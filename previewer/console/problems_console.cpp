/*
 * Joins the player's problem reports to the pane, standard error and the status bar. A new player
 * that takes problem sinks gets a new one, whose receiver is Take; Take writes the line, stores
 * the row and then updates the pane and the counts. On a reload m_problems and the pane are
 * emptied together. The sink's receiver holds a plain pointer to this object, so the sink must be
 * disconnected before the console goes.
 */
#include "problems_console.h"

#include "command_ids.h"
#include "string_table.h"

#include "platform/com/com_ptr.h"

#include <wx/datetime.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cstdio>

namespace pelorinpr {

CProblemsConsole::CProblemsConsole(wxFrame& frame, CPlayerHostView& view)
    : m_frame(frame), m_view(view), m_pane(new CProblemsPane(&frame)) {
    m_pane->SetMinSize(wxSize(-1, CONSOLE_HEIGHT));
    m_pane->Hide();
    // Added after the view with proportion 0: the pane keeps its height and the view takes the
    // rest.
    m_frame.GetSizer()->Add(m_pane, 0, wxEXPAND);
    m_frame.Bind(wxEVT_MENU, &CProblemsConsole::OnConsoleCommand, this, WxId(ID_VIEW_CONSOLE));
    if (wxStatusBar* status = m_frame.GetStatusBar()) {
        status->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            ShowPane(true);
            event.Skip();
        });
    }
    m_view.AddPlayerListener([this](player::IX3DBrowser& browser) { OnNewPlayer(browser); });
}

CProblemsConsole::~CProblemsConsole() {
    m_frame.Unbind(wxEVT_MENU, &CProblemsConsole::OnConsoleCommand, this, WxId(ID_VIEW_CONSOLE));
    if (m_sink != nullptr) {
        // Disconnect comes before Release: the player may hold a reference of its own, and a later
        // problem would otherwise call into a deleted console.
        m_sink->Disconnect();
        m_sink->Release();
    }
}

void CProblemsConsole::OnNewPlayer(player::IX3DBrowser& browser) {
    // The player before this one may still hold the old sink a moment.
    if (m_sink != nullptr) {
        m_sink->Disconnect();
        m_sink->Release();
        m_sink = nullptr;
    }
    // The first player is no reload, so the pane gets no note for it.
    if (++m_players > 1) {
        m_problems.Clear();
        m_pane->Reset();
        m_pane->AppendNote(wxString::Format(kConsoleReloaded, wxDateTime::Now().Format("%H:%M:%S")));
        ShowStatus();
    }
    com::ComPtr<player::IX3DProblems> problems;
    if (com::FAILED(browser.QueryInterface(player::IX3DProblems::kIid, problems.ReceiveVoid())) || !problems) return;
    m_sink = new CProblemSink([this](ProblemRow row) { Take(std::move(row)); });
    problems->SetProblemSink(m_sink);
}

namespace {

// An empty text would be found in every string, so it is ruled out first.
bool Holds(const std::string& text, const ProblemRow& row) {
    return row.severity == player::kProblemError && !row.text.empty() && text.find(row.text) != std::string::npos;
}

}  // namespace

bool CProblemsConsole::ErrorWithin(const std::string& text) const {
    return std::any_of(m_problems.Rows().begin(), m_problems.Rows().end(),
                       [&](const ProblemRow& row) { return Holds(text, row); });
}

void CProblemsConsole::Take(ProblemRow row) {
    // A match holds back the standard error line alone; the row is still listed and counted below.
    if (std::none_of(m_toldLines.begin(), m_toldLines.end(), [&](const std::string& line) { return Holds(line, row); })) {
        std::fprintf(stderr, "%s\n", StandardErrorLine(row).c_str());
        std::fflush(stderr);
    }
    if (m_problems.Add(row)) {
        m_pane->Append(row);
    } else {
        m_pane->ShowUnlisted(m_problems.Unlisted());
    }
    // Information changes neither count, so the status text would stay the same.
    if (row.severity != player::kProblemInfo) ShowStatus();
}

void CProblemsConsole::SetReloadStatus(const wxString& text) {
    m_reloadStatus = text;
    ShowStatus();
}

void CProblemsConsole::ShowStatus() {
    const std::string counts = CountsText(m_problems.Errors(), m_problems.Warnings());
    m_frame.SetStatusText(wxString::FromUTF8(StatusLine(m_reloadStatus.utf8_string(), counts)));
}

void CProblemsConsole::ShowPane(bool show) {
    if (show != m_pane->IsShown()) {
        m_pane->Show(show);
        m_frame.Layout();
        // The view's size changed without the frame's: the player follows it.
        m_view.FitAtNextPaint();
        m_view.Refresh();
    }
    // Set even when the pane did not change: the menu and the status bar both lead here, and the
    // check mark must match the pane.
    if (wxMenuBar* menu = m_frame.GetMenuBar()) menu->Check(WxId(ID_VIEW_CONSOLE), show);
}

void CProblemsConsole::OnConsoleCommand(wxCommandEvent&) { ShowPane(!m_pane->IsShown()); }

}  // namespace pelorinpr
