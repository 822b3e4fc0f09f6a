#pragma once
// Pictures of what the view's player shows, as PNG files: File > Save
// Screenshot..., and the command line's --screenshot, which shows the scene
// complete (its Inlines and textures in), writes the picture and ends the
// program with its status.

#include "browser_holder.h"
#include "command_line.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <string>

namespace pelorinpr {

class CMainFrame;
class CPlayerHostView;

inline constexpr int SCREENSHOT_POLL_TIMER_ID = 891;
inline constexpr int SCREENSHOT_DEADLINE_TIMER_ID = 892;
inline constexpr int SCREENSHOT_POLL_MS = 100;
// How many polls the player has to tell a failed load's reason as a problem.
inline constexpr int kReasonPolls = 20;
// How long a picture of the running window may take.
inline constexpr std::chrono::milliseconds kSavePictureBound{10000};

// Writes the view's drawing area, as the player shows it now, to `path`;
// with a `longestSide`, made smaller until neither side is longer. "" when
// written, else why not; nothing is written then.
std::string SaveViewPicture(CPlayerHostView& view, const std::string& path, std::chrono::milliseconds bound,
                            int longestSide = 0);

// Asks for a file with a save dialog and writes the picture there; says
// in a message box why when it cannot.
void SaveScreenshotAs(CMainFrame& frame);

// The --screenshot (or --thumbnail) run of a frame not yet shown: sizes its
// view, waits for the scene to be complete, writes the picture, then closes
// the frame. The exit status goes to `finished`: 0 written, 1 when the scene
// failed to load, the picture could not be written or `deadline` passed
// first (the reason on standard error).
class CScreenshotRun : public wxEvtHandler {
public:
    CScreenshotRun(CMainFrame& frame, const CommandLine& commandLine, std::chrono::steady_clock::time_point deadline,
                   std::function<void(int)> finished);
    ~CScreenshotRun() override;
    CScreenshotRun(const CScreenshotRun&) = delete;
    CScreenshotRun& operator=(const CScreenshotRun&) = delete;

private:
    void OnTimer(wxTimerEvent& event);
    void Take();
    // Writes the picture, or each picture of the sequence, at its time;
    // "" when all are written, else why not.
    std::string SavePictures(const CBrowserHolder::Call& call);
    std::string SavePicture(const std::string& path);
    // Closes the frame once no call into the player waits.
    void End(int status, const std::string& message);
    // Tells the status and the message, once; false when told before.
    bool Finish(int status, const std::string& message);
    // Why the scene is not shown, told once with what the player tells.
    void CannotShow(const std::string& reason);
    void TellWhyUnshown(bool lastLook);
    std::string TimedOut() const;
    std::chrono::milliseconds Left() const;

    CMainFrame& m_frame;
    CommandLine m_commandLine;
    std::function<void(int)> m_finished;
    std::chrono::steady_clock::time_point m_deadline;
    wxTimer m_pollTimer;
    wxTimer m_deadlineTimer;
    bool m_taking = false;  // a call into the player waits
    bool m_ended = false;
    bool m_frameGone = false;
    std::string m_unshownReason;  // the load failed for this
    int m_reasonPolls = 0;
};

}  // namespace pelorinpr
