#pragma once
// The problems console of the frame: every problem the player tells goes
// to the pane under the view, to standard error, and into the counts the
// status bar shows after its reload text. View > Console shows and hides
// the pane; a click on the status bar shows it. Each new player (a reload)
// starts the pane afresh with the time of the reload.

#include "player_host_view.h"
#include "problem_list.h"
#include "problem_sink.h"
#include "problems_pane.h"

#include <wx/event.h>
#include <wx/frame.h>

#include <functional>
#include <string>
#include <vector>

namespace pelorinpr {

// The pane's height when shown.
inline constexpr int CONSOLE_HEIGHT = 140;

class CProblemsConsole : public wxEvtHandler {
public:
    // The frame has its sizer and status bar; the pane goes below the view.
    CProblemsConsole(wxFrame& frame, CPlayerHostView& view);
    ~CProblemsConsole() override;
    CProblemsConsole(const CProblemsConsole&) = delete;
    CProblemsConsole& operator=(const CProblemsConsole&) = delete;

    // The status bar's text about reloads; the counts follow it.
    void SetReloadStatus(const wxString& text);
    void ShowPane(bool show);
    bool IsPaneShown() const { return m_pane->IsShown(); }

    const ProblemList& Problems() const { return m_problems; }
    CProblemsPane& Pane() { return *m_pane; }

    // A problem as the player tells it.
    void Take(ProblemRow row);
    // A command has told `line` on standard error: errors whose text it
    // holds are listed from now on, but not told there again.
    void ToldOnStandardError(std::string line) { m_toldLines.push_back(std::move(line)); }
    // Whether an error told by the player has its text within `text`.
    bool ErrorWithin(const std::string& text) const;

private:
    void OnNewPlayer(player::IX3DBrowser& browser);
    void OnConsoleCommand(wxCommandEvent& event);
    void ShowStatus();

    wxFrame& m_frame;
    CPlayerHostView& m_view;
    CProblemsPane* m_pane;
    CProblemSink* m_sink = nullptr;  // one reference of ours, for the player of now
    ProblemList m_problems;
    wxString m_reloadStatus;
    int m_players = 0;
    std::vector<std::string> m_toldLines;
};

}  // namespace pelorinpr
