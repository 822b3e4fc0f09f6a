#include "screenshot.h"

#include "main_frame.h"
#include "screenshot_target.h"
#include "standard_error.h"
#include "start_viewpoint.h"
#include "thumbnail.h"
#include "window_placement.h"

#include "platform/com/wide_text.h"
#include "platform/message_box.h"
#include "player/snapshot.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

namespace pelorinpr {
namespace {

// The player's picture interface in `call`, or why there is none.
com::ComPtr<player::IX3DSnapshot> Snapshot(const CBrowserHolder::Call& call, std::string& reason) {
    com::ComPtr<player::IX3DSnapshot> snapshot = call.As<player::IX3DSnapshot>();
    if (!call) {
        reason = "no player shows a scene";
    } else if (!snapshot) {
        reason = "the player takes no pictures";
    }
    return snapshot;
}

// Takes the text of a BSTR the callee gave, and frees it.
std::string TakeText(com::BSTR& text) {
    std::string utf8 = text != nullptr ? com::Utf8FromBstr(text) : std::string();
    com::SysFreeString(text);
    text = nullptr;
    return utf8;
}

com::LONG Milliseconds(std::chrono::milliseconds duration) { return static_cast<com::LONG>(duration.count()); }

// The scene drawn as --transparent and --antialias ask, before the picture.
com::HRESULT DrawForThePicture(const CBrowserHolder::Call& call, const CommandLine& commandLine,
                               std::chrono::milliseconds bound, std::string& reason) {
    const com::ComPtr<player::IX3DCapture> capture = call.As<player::IX3DCapture>();
    if (!capture) {
        reason = "the player cannot draw the background out or edges smoothed";
        return com::E_NOINTERFACE;
    }
    com::BSTR message = nullptr;
    com::HRESULT drawn = com::S_OK;
    if (commandLine.samples > 0) drawn = capture->SetSamples(commandLine.samples, Milliseconds(bound), &message);
    if (com::SUCCEEDED(drawn) && commandLine.transparent) {
        com::SysFreeString(message);
        message = nullptr;
        drawn = capture->LeaveOutBackground(Milliseconds(bound), &message);
    }
    reason = TakeText(message);
    return drawn;
}

// The scene at `seconds` after its load, on the clock the run holds.
std::string ShowTimeAt(const CBrowserHolder::Call& call, double seconds, std::chrono::milliseconds bound) {
    const com::ComPtr<player::IX3DCapture> capture = call.As<player::IX3DCapture>();
    if (!capture) return "the player cannot set the scene's time";
    com::BSTR message = nullptr;
    const com::HRESULT shown = capture->ShowTimeAt(seconds, Milliseconds(bound), &message);
    std::string reason = TakeText(message);
    if (com::FAILED(shown) && reason.empty()) reason = "the player could not set the scene's time";
    return com::FAILED(shown) ? reason : std::string();
}

}  // namespace

std::string SaveViewPicture(CPlayerHostView& view, const std::string& path, std::chrono::milliseconds bound,
                            int longestSide) {
    const CBrowserHolder::Call call = view.Browser().Begin();
    std::string reason;
    const com::ComPtr<player::IX3DSnapshot> snapshot = Snapshot(call, reason);
    if (!snapshot) return reason;
    // Made smaller by the player itself where it can: the full picture is
    // never written to be read back.
    const com::ComPtr<player::IX3DCapture> capture =
        longestSide > 0 ? call.As<player::IX3DCapture>() : com::ComPtr<player::IX3DCapture>();
    com::BSTR message = nullptr;
    com::LONG width = 0;
    com::LONG height = 0;
    const std::u16string file = com::WideFromUtf8(path);
    const com::HRESULT saved =
        capture ? capture->SavePngWithin(file.c_str(), longestSide, Milliseconds(bound), &width, &height, &message)
                : snapshot->SavePng(file.c_str(), Milliseconds(bound), &width, &height, &message);
    reason = TakeText(message);
    if (com::FAILED(saved) && reason.empty()) reason = "the player could not take the picture";
    if (com::FAILED(saved)) return reason;
    return longestSide > 0 && !capture ? FitThumbnail(path, longestSide) : std::string();
}

void SaveScreenshotAs(CMainFrame& frame) {
    wxFileDialog dialog(&frame, "Save Screenshot", wxEmptyString, "screenshot.png", "PNG images (*.png)|*.png",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    std::string path = dialog.GetPath().utf8_string();
    if (!wxFileName(dialog.GetPath()).HasExt()) path += ".png";
    std::string reason = ScreenshotTargetRefusal(path, frame.m_wndView.ScenePath());
    if (reason.empty()) reason = SaveViewPicture(frame.m_wndView, path, kSavePictureBound);
    if (!reason.empty()) platform::AfxMessageBox("The screenshot could not be saved: " + reason);
}

CScreenshotRun::CScreenshotRun(CMainFrame& frame, const CommandLine& commandLine,
                               std::chrono::steady_clock::time_point deadline, std::function<void(int)> finished)
    : m_frame(frame),
      m_commandLine(commandLine),
      m_finished(std::move(finished)),
      m_deadline(deadline),
      m_pollTimer(this, SCREENSHOT_POLL_TIMER_ID),
      m_deadlineTimer(this, SCREENSHOT_DEADLINE_TIMER_ID) {
    const Geometry size = commandLine.geometry.value_or(kDefaultScreenshotView);
    SetViewDrawingSize(m_frame, wxSize(size.width, size.height));
    if (size.x && size.y) m_frame.Move(*size.x, *size.y);
    // Before the scene loads: pictures of one time are alike in every run.
    m_frame.m_wndView.AddPlayerListener([](player::IX3DBrowser& browser) {
        com::ComPtr<player::IX3DCapture> capture;
        browser.QueryInterface(player::IX3DCapture::kIid, capture.ReceiveVoid());
        if (capture) capture->HoldSceneClock();
    });
    Bind(wxEVT_TIMER, &CScreenshotRun::OnTimer, this);
    // Closed by other means, the frame takes the run with it.
    m_frame.Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == &m_frame) {
            m_frameGone = true;
            Finish(1, "the window was closed before the screenshot");
        }
        event.Skip();
    });
    m_pollTimer.Start(SCREENSHOT_POLL_MS);
    m_deadlineTimer.StartOnce(std::max(1, static_cast<int>(Left().count())));
}

CScreenshotRun::~CScreenshotRun() = default;

std::chrono::milliseconds CScreenshotRun::Left() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

void CScreenshotRun::OnTimer(wxTimerEvent& event) {
    if (m_ended) return;
    if (!m_unshownReason.empty()) {
        TellWhyUnshown(event.GetId() == SCREENSHOT_DEADLINE_TIMER_ID);
        return;
    }
    if (event.GetId() == SCREENSHOT_DEADLINE_TIMER_ID) {
        End(1, TimedOut());
        return;
    }
    // The view creates its player at its first paint, and loads the scene.
    if (!m_frame.m_wndView.CreationError().empty()) {
        End(1, "no screenshot without a player");
    } else if (m_frame.m_wndView.Browser().Holds() && !m_taking) {
        m_pollTimer.Stop();
        Take();
    }
}

void CScreenshotRun::Take() {
    std::string reason;
    std::string viewpointRefusal;
    com::HRESULT complete = com::E_FAIL;
    bool pictured = false;  // the player takes pictures
    {
        const CBrowserHolder::Call call = m_frame.m_wndView.Browser().Begin();
        const com::ComPtr<player::IX3DSnapshot> snapshot = Snapshot(call, reason);
        if (snapshot) {
            pictured = true;
            // Each call waits in the event loop, where the deadline may end the
            // run; the frame goes once the call is back.
            m_taking = true;
            com::BSTR message = nullptr;
            complete = snapshot->WaitUntilComplete(Milliseconds(Left()), &message);
            reason = TakeText(message);
            if (!m_ended && com::SUCCEEDED(complete) && !m_commandLine.viewpoint.empty()) {
                viewpointRefusal = BindViewpointNamed(m_frame.m_wndView, m_commandLine.viewpoint);
                // The view from there drawn.
                if (!m_ended && viewpointRefusal.empty()) snapshot->WaitUntilComplete(Milliseconds(Left()), nullptr);
            }
            if (!m_ended && com::SUCCEEDED(complete) && viewpointRefusal.empty() &&
                (m_commandLine.transparent || m_commandLine.samples > 0)) {
                complete = DrawForThePicture(call, m_commandLine, Left(), reason);
            }
            if (!m_ended && com::SUCCEEDED(complete) && viewpointRefusal.empty()) reason = SavePictures(call);
        }
    }
    if (!pictured) {
        End(1, reason);
        return;
    }
    m_taking = false;
    if (m_ended) {
        if (!m_frameGone) m_frame.Close(true);
    } else if (com::FAILED(complete) && Left().count() == 0) {
        // The wait was cut by the deadline, at whatever stage the player was.
        End(1, TimedOut());
    } else if (com::FAILED(complete)) {
        CannotShow(reason);
    } else if (!viewpointRefusal.empty()) {
        End(1, viewpointRefusal);
    } else {
        End(reason.empty() ? 0 : 1, reason);
    }
}

std::string CScreenshotRun::SavePictures(const CBrowserHolder::Call& call) {
    if (!m_commandLine.frames) {
        // The scene as loaded needs no time set: a player without a clock
        // of its own still takes that picture.
        std::string reason = m_commandLine.timeSeconds > 0 ? ShowTimeAt(call, m_commandLine.timeSeconds, Left()) : "";
        return reason.empty() ? SavePicture(m_commandLine.screenshotPath) : reason;
    }
    for (int frame = 0; frame < m_commandLine.frameCount && !m_ended; ++frame) {
        const double seconds = m_commandLine.timeSeconds + frame / m_commandLine.fps;
        std::string reason = ShowTimeAt(call, seconds, Left());
        if (reason.empty() && !m_ended) reason = SavePicture(FramePath(*m_commandLine.frames, frame));
        if (!reason.empty()) return reason;
    }
    return {};
}

std::string CScreenshotRun::SavePicture(const std::string& path) {
    // Looked at again: the file may have changed while the scene loaded.
    const std::string refusal = ScreenshotTargetRefusal(path, m_commandLine.scenePath);
    return refusal.empty() ? SaveViewPicture(m_frame.m_wndView, path, Left(), m_commandLine.thumbnailSize) : refusal;
}

void CScreenshotRun::CannotShow(const std::string& reason) {
    if (reason.empty()) {
        End(1, "cannot show " + m_commandLine.scenePath + ": the load failed");
        return;
    }
    // The player tells why as a problem of the scene as well, once its call
    // is back: that is waited for a moment, so that the reason is said once.
    m_unshownReason = reason;
    m_reasonPolls = 0;
    m_pollTimer.Start(SCREENSHOT_POLL_MS);
}

void CScreenshotRun::TellWhyUnshown(bool lastLook) {
    const std::string failed = "cannot show " + m_commandLine.scenePath;
    CProblemsConsole& console = m_frame.ProblemsConsole();
    if (console.ErrorWithin(m_unshownReason)) {
        End(1, failed + " (the error above)");
    } else if (lastLook || ++m_reasonPolls >= kReasonPolls) {
        // Not told by the player, or not yet: a problem told later is not told again.
        console.ToldOnStandardError(m_unshownReason);
        End(1, failed + ": " + m_unshownReason);
    }
}

std::string CScreenshotRun::TimedOut() const {
    if (m_commandLine.thumbnailSize > 0) {
        return "no thumbnail of " + m_commandLine.scenePath + " within " + std::to_string(kThumbnailTimeoutSeconds) +
               " s, the time a thumbnail may take";
    }
    return "no screenshot of " + m_commandLine.scenePath + " within " + std::to_string(m_commandLine.timeoutSeconds) +
           " s: the time given by --timeout ran out";
}

void CScreenshotRun::End(int status, const std::string& message) {
    if (!Finish(status, message)) return;
    if (!m_taking && !m_frameGone) m_frame.Close(true);
}

bool CScreenshotRun::Finish(int status, const std::string& message) {
    if (m_ended) return false;
    m_ended = true;
    m_pollTimer.Stop();
    m_deadlineTimer.Stop();
    if (!message.empty()) TellOnStandardError(message);
    m_finished(status);
    return true;
}

}  // namespace pelorinpr
