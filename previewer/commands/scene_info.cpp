/*
 * Asks the player what its scene holds and hands the answer on as a dialog or as command line
 * output. Both ways go through ReadSceneReport, which joins the player's JSON with the list of
 * files it loaded. The dialog asks once, at once; CSceneInfoRun polls with a timer until the view
 * holds a player, then asks with whatever time is left. The run ends once, through End, whether
 * the report was printed, the time ran out or the frame went away.
 */
#include "scene_info.h"

#include "main_frame.h"
#include "scene_info_dialog.h"
#include "scene_info_report.h"
#include "standard_error.h"

#include "platform/com/wide_text.h"
#include "platform/message_box.h"
#include "player/scene_info.h"

#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <sstream>
#include <vector>

namespace pelorinpr {
namespace {

// Takes over the string: copies it to UTF-8, frees it and nulls the caller's pointer, so that it
// cannot be freed twice. A null string gives "".
std::string TakeText(com::BSTR& text) {
    std::string utf8 = text != nullptr ? com::Utf8FromBstr(text) : std::string();
    com::SysFreeString(text);
    text = nullptr;
    return utf8;
}

std::vector<std::filesystem::path> LoadedFiles(player::IX3DBrowser& browser) {
    com::BSTR paths = nullptr;
    std::vector<std::filesystem::path> files;
    if (com::FAILED(browser.GetLoadedFiles(&paths))) return files;
    std::istringstream lines(TakeText(paths));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) files.emplace_back(line);
    }
    return files;
}

}  // namespace

// On failure `report` keeps its old value, since it is assigned only after MakeSceneReport has
// returned.
std::string ReadSceneReport(const CBrowserHolder::Call& call, const std::string& scene, std::chrono::milliseconds bound,
                            nlohmann::json& report) {
    if (!call) return "no player shows a scene";
    const com::ComPtr<player::IX3DSceneInfo> info = call.As<player::IX3DSceneInfo>();
    if (!info) return "the player tells nothing of its scene";
    com::BSTR json = nullptr;
    com::BSTR message = nullptr;
    // The player takes a 32-bit count, so a longer bound is cut to its largest value instead of
    // wrapping to a negative one.
    const auto milliseconds = static_cast<com::LONG>(std::min<long long>(bound.count(), 0x7FFFFFFF));
    const com::HRESULT told = info->GetSceneInfo(milliseconds, &json, &message);
    // Both strings are taken before the status is looked at, so they are freed on failure too.
    const std::string text = TakeText(json);
    const std::string reason = TakeText(message);
    if (com::FAILED(told)) return reason.empty() ? "the player could not tell what the scene holds" : reason;
    try {
        report = MakeSceneReport(text, scene, LoadedFiles(*call));
    } catch (const std::exception& error) {
        return std::string("the player's answer could not be read: ") + error.what();
    }
    return {};
}

void ShowSceneInformation(CMainFrame& frame) {
    nlohmann::json report;
    std::string reason;
    {
        // The busy cursor and the hold on the player end with this block, before a message box or
        // the modal dialog starts its own event loop.
        const wxBusyCursor busy;
        const CBrowserHolder::Call call = frame.m_wndView.Browser().Begin();
        reason = ReadSceneReport(call, frame.m_wndView.ScenePath(), kSceneInfoBound, report);
    }
    if (!reason.empty()) {
        platform::AfxMessageBox("No scene information: " + reason);
        return;
    }
    CSceneInfoDlg dialog(&frame, SceneReportText(report));
    dialog.ShowModal();
}

CSceneInfoRun::CSceneInfoRun(CMainFrame& frame, const CommandLine& commandLine,
                             std::chrono::steady_clock::time_point deadline, std::function<void(int)> finished)
    : m_frame(frame),
      m_commandLine(commandLine),
      m_finished(std::move(finished)),
      m_deadline(deadline),
      m_pollTimer(this, SCENE_INFO_POLL_TIMER_ID) {
    Bind(wxEVT_TIMER, &CSceneInfoRun::OnTimer, this);
    // Destroy events of child windows travel up to the frame as well, hence the check of the
    // event's object. m_frameGone is set before End, which would otherwise close a frame already
    // being destroyed. The handler holds `this`, so the run must still exist when the frame is
    // destroyed.
    m_frame.Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == &m_frame) {
            m_frameGone = true;
            End(1, "the window was closed before the scene was told");
        }
        event.Skip();
    });
    m_pollTimer.Start(SCENE_INFO_POLL_MS);
}

// Never negative. Less than a whole millisecond left counts as 0, which OnTimer takes as time run
// out.
std::chrono::milliseconds CSceneInfoRun::Left() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

void CSceneInfoRun::OnTimer(wxTimerEvent&) {
    if (m_ended || m_asking) return;
    // The view creates its player at its first paint, and loads the scene.
    if (!m_frame.m_wndView.CreationError().empty()) {
        End(1, "no scene information without a player");
    } else if (Left().count() == 0) {
        End(1, "the scene was not complete within " + std::to_string(m_commandLine.timeoutSeconds) +
                   " s: the time --timeout gives ran out");
    } else if (m_frame.m_wndView.Browser().Holds()) {
        // Stopped first: Tell waits in the event loop, where further ticks would arrive.
        m_pollTimer.Stop();
        Tell();
    }
}

void CSceneInfoRun::Tell() {
    nlohmann::json report;
    std::string reason;
    {
        // The call waits in the event loop, where the frame may be closed;
        // it goes once the call is back.
        m_asking = true;
        const CBrowserHolder::Call call = m_frame.m_wndView.Browser().Begin();
        reason = ReadSceneReport(call, m_commandLine.scenePath, Left(), report);
        m_asking = false;
    }
    // End already ran during the call and has reported the status. It left the frame open because
    // the call was still using it, so the closing is made up for here.
    if (m_ended) {
        if (!m_frameGone) m_frame.Close(true);
        return;
    }
    if (!reason.empty()) return End(1, "cannot tell what " + m_commandLine.scenePath + " holds: " + reason);
    const std::string text = m_commandLine.infoJson ? SceneReportJson(report) : SceneReportText(report);
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    End(0, {});
}

// Only the first call counts. m_ended is set before anything else, so the destroy event that
// follows the close finds the run over and reports no second status.
void CSceneInfoRun::End(int status, const std::string& message) {
    if (m_ended) return;
    m_ended = true;
    m_pollTimer.Stop();
    if (!message.empty()) TellOnStandardError(message);
    m_finished(status);
    if (!m_asking && !m_frameGone) m_frame.Close(true);
}

}  // namespace pelorinpr
