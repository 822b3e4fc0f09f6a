#include "check_run.h"

#include "problem_list.h"
#include "problem_sink.h"
#include "standard_error.h"

#include "platform/com/component_creation.h"
#include "platform/com/wide_text.h"
#include "platform/gui/ax_host_window.h"
#include "platform/gui/offscreen_content.h"
#include "player/load_series.h"
#include "player/problems.h"
#include "player/snapshot.h"

#include <wx/frame.h>

#include <cstdio>
#include <filesystem>
#include <limits>

namespace pelorinpr {
namespace {

// How long the player may take, once a scene is complete, to pass on the
// line printed after all it told of the scene.
constexpr std::chrono::seconds kMarkerBound{10};

// The browser the player control gives through its getBrowser().
bool BrowserOfControl(com::IUnknown& control, com::ComPtr<player::IX3DBrowser>& browser) {
    com::ComPtr<com::IDispatch> dispatch;
    std::u16string method(player::kGetBrowserMethod);
    com::LPOLESTR names[] = {method.data()};
    com::DISPID id = com::DISPID_UNKNOWN;
    if (com::FAILED(control.QueryInterface(com::IDispatch::kIid, dispatch.ReceiveVoid())) || !dispatch ||
        com::FAILED(dispatch->GetIDsOfNames(com::IID_NULL, names, 1, com::LOCALE_SYSTEM_DEFAULT, &id))) {
        return false;
    }
    com::DISPPARAMS none{nullptr, nullptr, 0, 0};
    com::VARIANT result;
    com::VariantInit(&result);
    if (com::SUCCEEDED(dispatch->Invoke(id, com::IID_NULL, com::LOCALE_SYSTEM_DEFAULT, com::DISPATCH_METHOD, &none,
                                        &result, nullptr, nullptr)) &&
        com::VariantObject(result) != nullptr) {
        com::VariantObject(result)->QueryInterface(player::IX3DBrowser::kIid, browser.ReceiveVoid());
    }
    com::VariantClear(&result);
    return static_cast<bool>(browser);
}

std::string TakeText(com::BSTR& text) {
    std::string utf8 = text != nullptr ? com::Utf8FromBstr(text) : std::string();
    com::SysFreeString(text);
    text = nullptr;
    return utf8;
}

}  // namespace

CCheckRun::CCheckRun(const CommandLine& commandLine, std::function<void(int)> finished)
    : m_commandLine(commandLine),
      m_finished(std::move(finished)),
      m_browser([this](std::function<void()> action) { CallAfter(std::move(action)); }),
      m_pollTimer(this, CHECK_POLL_TIMER_ID) {
    Bind(wxEVT_TIMER, &CCheckRun::OnTimer, this);
    CallAfter(&CCheckRun::Start);
}

CCheckRun::~CCheckRun() {
    if (m_sink != nullptr) {
        m_sink->Disconnect();
        m_sink->Release();
    }
}

void CCheckRun::Start() {
    // The player draws, and so loads, only where it is shown: off the
    // screen, in a frame the user never sees.
    m_frame = new wxFrame(nullptr, wxID_ANY, "PelorinPr --check", wxDefaultPosition, wxSize(320, 240));
    m_offscreen = std::make_unique<platform::OffscreenContent>(*m_frame);
    m_host = new platform::CAxHostWindow;
    com::ComPtr<com::IUnknown> control;
    com::ComPtr<player::IX3DBrowser> browser;
    if (!m_host->Create(m_frame, wxID_ANY, wxRect(m_frame->GetClientSize()), player::kPlayerProgId, true) ||
        com::FAILED(m_host->QueryControl(control.Receive())) || !control ||
        !BrowserOfControl(*control.Get(), browser)) {
        TellOnStandardError("the player could not be created: " + com::LastCreationError());
        return End(1);
    }
    m_browser.Take(std::move(browser));
    const CBrowserHolder::Call call = m_browser.Begin();
    const com::ComPtr<player::IX3DProblems> problems = call.As<player::IX3DProblems>();
    if (!problems) {
        TellOnStandardError("the player tells no problems");
        return End(1);
    }
    m_sink = new CProblemSink([this](ProblemRow row) { Told(row); });
    problems->SetProblemSink(m_sink);
    // The pages of the later scenes start while the first ones load.
    if (const auto series = call.As<player::IX3DLoadSeries>()) {
        series->ExpectLoads(static_cast<com::LONG>(m_commandLine.checkScenes.size()));
    }
    CheckNext();
}

void CCheckRun::CheckNext() {
    if (m_ended) return;
    if (m_next == m_commandLine.checkScenes.size()) return End(m_errors ? 1 : 0);
    m_scene = m_commandLine.checkScenes[m_next++];
    const CBrowserHolder::Call call = m_browser.Begin();
    com::BSTR path = com::SysAllocStringFromUtf8(m_scene);
    call->LoadScene(path);
    com::SysFreeString(path);
    const com::ComPtr<player::IX3DSnapshot> snapshot = call.As<player::IX3DSnapshot>();
    com::BSTR message = nullptr;
    const int seconds = m_commandLine.timeoutSeconds;
    const com::LONG bound = seconds > std::numeric_limits<com::LONG>::max() / 1000 ? std::numeric_limits<com::LONG>::max() : seconds * 1000;
    const bool complete = snapshot && com::SUCCEEDED(snapshot->WaitUntilComplete(bound, &message));
    TakeText(message);
    if (m_ended) return;
    // A failed load the player has told as an error of the scene.
    if (!complete && call.LoadState() == player::LoadState::Loading) {
        Told({player::kProblemError, "", 0, 0,
              "the scene was not complete within " + std::to_string(seconds) + " s: the time --timeout gives ran out"});
    }
    // Printed after all the player told of the scene: once it comes back,
    // nothing of this scene is still on its way.
    m_marker = "pelorinpr --check: scene " + std::to_string(m_next) + " told";
    m_markerDeadline = std::chrono::steady_clock::now() + kMarkerBound;
    const std::u16string marker = com::WideFromUtf8(m_marker);
    call->Print(marker.c_str());
    m_pollTimer.Start(CHECK_POLL_MS);
}

void CCheckRun::OnTimer(wxTimerEvent&) {
    if (m_marker.empty() || std::chrono::steady_clock::now() < m_markerDeadline) return;
    m_pollTimer.Stop();
    m_marker.clear();
    CheckNext();
}

void CCheckRun::Told(const ProblemRow& row) {
    if (row.severity == player::kProblemInfo) {
        if (!m_marker.empty() && row.text == m_marker) {
            m_pollTimer.Stop();
            m_marker.clear();
            CallAfter(&CCheckRun::CheckNext);
        }
        return;
    }
    if (row.severity == player::kProblemError) m_errors = true;
    // The player names files from the scene's folder; the author, from
    // where the scene was named.
    const std::filesystem::path folder = std::filesystem::path(m_scene).parent_path();
    const std::filesystem::path file =
        row.file.empty() ? std::filesystem::path(m_scene) : (folder / row.file).lexically_normal();
    std::fputs((player::CompilerLine(row.severity, file.string(), row.line, row.column, row.text) + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void CCheckRun::End(int status) {
    if (m_ended) return;
    m_ended = true;
    m_pollTimer.Stop();
    m_browser.Drop();
    m_finished(status);
    m_offscreen.reset();
    if (m_frame != nullptr) m_frame->Destroy();
}

}  // namespace pelorinpr
