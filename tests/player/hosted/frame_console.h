#pragma once
// Reading the previewer's frame in a test: its console pane's rows and its
// menu commands as the menu bar sends them.

#include "command_ids.h"
#include "main_frame.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>

#include <string>

namespace testing_support {

inline std::string ConsoleCell(pelorinpr::CMainFrame& frame, long row, int column) {
    return frame.ProblemsConsole().Pane().GetItemText(row, column).utf8_string();
}

// The pane's row whose text holds `part`; -1 for none.
inline long ConsoleRowWith(pelorinpr::CMainFrame& frame, const std::string& part) {
    for (long row = 0; row < frame.ProblemsConsole().Pane().GetItemCount(); ++row) {
        if (ConsoleCell(frame, row, 2).find(part) != std::string::npos) return row;
    }
    return -1;
}

// What a double-click on the pane's row `row` copies; "" for nothing.
inline std::string CopiedFromRow(pelorinpr::CMainFrame& frame, long row) {
    pelorinpr::CProblemsPane& pane = frame.ProblemsConsole().Pane();
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, pane.GetId());
    activated.m_itemIndex = row;
    pane.GetEventHandler()->ProcessEvent(activated);
    wxTextDataObject copied;
    if (!wxTheClipboard->Open()) return "";
    const bool got = wxTheClipboard->GetData(copied);
    wxTheClipboard->Close();
    return got ? copied.GetText().utf8_string() : "";
}

inline bool SendMenuCommand(pelorinpr::CMainFrame& frame, int originalId) {
    wxCommandEvent event(wxEVT_MENU, pelorinpr::WxId(originalId));
    event.SetEventObject(frame.GetMenuBar());
    return frame.ProcessWindowEvent(event);
}

}  // namespace testing_support
