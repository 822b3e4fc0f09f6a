#pragma once
// The command line's --check: one player, in a window of its own drawn off
// the screen, loads each scene in turn as the previewer loads it, and every
// problem it tells of a scene goes to standard output as compilers write theirs:
// "FILE:LINE:COLUMN: error: TEXT", FILE as the scene was named on the
// command line, and the files beside it by the way from there. Printed
// output of the scene's scripts is left out. The exit status goes to
// `finished`: 1 when any problem was an error or a scene was not complete
// within the time --timeout gives it, else 0.

#include "browser_holder.h"
#include "command_line.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxFrame;

namespace platform {
class CAxHostWindow;
class OffscreenContent;
}

namespace pelorinpr {

class CProblemSink;
struct ProblemRow;

inline constexpr int CHECK_POLL_TIMER_ID = 893;
inline constexpr int CHECK_POLL_MS = 20;

class CCheckRun : public wxEvtHandler {
public:
    CCheckRun(const CommandLine& commandLine, std::function<void(int)> finished);
    ~CCheckRun() override;
    CCheckRun(const CCheckRun&) = delete;
    CCheckRun& operator=(const CCheckRun&) = delete;

private:
    void Start();
    void CheckNext();
    void OnTimer(wxTimerEvent& event);
    void Told(const ProblemRow& row);
    void End(int status);

    CommandLine m_commandLine;
    std::function<void(int)> m_finished;
    wxFrame* m_frame = nullptr;
    std::unique_ptr<platform::OffscreenContent> m_offscreen;
    platform::CAxHostWindow* m_host = nullptr;
    CBrowserHolder m_browser;
    CProblemSink* m_sink = nullptr;
    wxTimer m_pollTimer;
    std::size_t m_next = 0;          // the scene to check next
    std::string m_scene;             // the scene being checked, as named
    std::string m_marker;            // printed once the scene is complete
    std::chrono::steady_clock::time_point m_markerDeadline;
    bool m_errors = false;
    bool m_ended = false;
};

}  // namespace pelorinpr
