#pragma once
// Finding a shape's line by clicking it: a Ctrl+click on the view, or any
// click while View > Pick Mode is on, names the shape under the pointer in
// the status bar and adds a row to the console with its file and line
// (a double-click on the row copies "file:line", as for problems). A click
// on no shape says so in the status bar. Pick Mode holds across reloads
// for the run.

#include "pick_sink.h"
#include "player_host_view.h"
#include "problems_console.h"

#include <wx/event.h>
#include <wx/frame.h>

namespace pelorinpr {

class CPickCommands : public wxEvtHandler {
public:
    CPickCommands(wxFrame& frame, CPlayerHostView& view, CProblemsConsole& console);
    ~CPickCommands() override;
    CPickCommands(const CPickCommands&) = delete;
    CPickCommands& operator=(const CPickCommands&) = delete;

    bool PickMode() const { return m_pickMode; }

private:
    void OnToggle(wxCommandEvent& event);
    void OnNewPlayer(player::IX3DBrowser& browser);
    void Show(const PickedShape& pick);

    wxFrame& m_frame;
    CPlayerHostView& m_view;
    CProblemsConsole& m_console;
    CPickSink* m_sink = nullptr;  // one reference of ours, for the player of now
    bool m_pickMode = false;
};

}  // namespace pelorinpr
