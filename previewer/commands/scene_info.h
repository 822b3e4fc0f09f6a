#pragma once
// View > Scene Information (Ctrl+I), and the command line's --info: what
// the scene shown holds, asked of the player once the scene is complete.

#include "browser_holder.h"
#include "command_line.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace pelorinpr {

class CMainFrame;

inline constexpr int SCENE_INFO_POLL_TIMER_ID = 894;
inline constexpr int SCENE_INFO_POLL_MS = 100;
// How long the dialog waits for a scene still loading.
inline constexpr std::chrono::milliseconds kSceneInfoBound{30000};

// Asks the player of `call` what its scene, named `scene`, holds, waiting
// at most `bound` for it to be complete. "" with `report` set, else why not.
std::string ReadSceneReport(const CBrowserHolder::Call& call, const std::string& scene, std::chrono::milliseconds bound,
                            nlohmann::json& report);

// Shows the scene's information in a dialog of the frame, or says in a
// message box why there is none.
void ShowSceneInformation(CMainFrame& frame);

// The --info run of a frame not yet shown: waits for the scene to be
// complete, prints its information to standard output (JSON with
// --info=json) and closes the frame. The exit status goes to `finished`:
// 0 printed, 1 when the scene could not be loaded or `deadline` passed
// first (the reason on standard error).
class CSceneInfoRun : public wxEvtHandler {
public:
    CSceneInfoRun(CMainFrame& frame, const CommandLine& commandLine, std::chrono::steady_clock::time_point deadline,
                  std::function<void(int)> finished);
    CSceneInfoRun(const CSceneInfoRun&) = delete;
    CSceneInfoRun& operator=(const CSceneInfoRun&) = delete;

private:
    void OnTimer(wxTimerEvent& event);
    void Tell();
    void End(int status, const std::string& message);
    std::chrono::milliseconds Left() const;

    CMainFrame& m_frame;
    CommandLine m_commandLine;
    std::function<void(int)> m_finished;
    std::chrono::steady_clock::time_point m_deadline;
    wxTimer m_pollTimer;
    bool m_asking = false;  // a call into the player waits
    bool m_ended = false;
    bool m_frameGone = false;
};

}  // namespace pelorinpr
