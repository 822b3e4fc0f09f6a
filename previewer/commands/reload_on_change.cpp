#include "reload_on_change.h"

#include "standard_error.h"
#include "status_text.h"

#include "platform/com/wide_text.h"

#include <wx/datetime.h>

#include <algorithm>
#include <sstream>

namespace pelorinpr {
namespace {

std::filesystem::path AbsolutePath(const std::string& path) {
    if (path.empty()) return {};
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error).lexically_normal();
    return error ? std::filesystem::path() : full;
}

// The file an absolute path leads to: a save made to a link's target
// changes that file, not the link. A file not there yet is watched by its name.
std::filesystem::path RealPath(const std::filesystem::path& absolute) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(absolute, error);
    return error ? absolute : real;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool Gone(const std::filesystem::path& path) { return !path.empty() && !Exists(path); }

// The files the view's player says its scene read, one a line: "" without a
// player, none when it gave no answer.
std::optional<std::string> LoadedFilesText(CPlayerHostView& view) {
    const CBrowserHolder::Call call = view.Browser().Begin();
    if (!call) return std::string();
    com::BSTR paths = nullptr;
    const com::HRESULT status = call->GetLoadedFiles(&paths);
    std::string text = com::Utf8FromBstr(paths);
    com::SysFreeString(paths);
    if (com::FAILED(status)) return std::nullopt;
    return text;
}

}  // namespace

CReloadOnChange::CReloadOnChange(CPlayerHostView& view, StatusSink status)
    : m_view(view), m_status(std::move(status)), m_quietTimer(this, QUIET_TIMER_ID), m_loadTimer(this, LOAD_TIMER_ID) {
    Bind(wxEVT_TIMER, &CReloadOnChange::OnQuietTimer, this, QUIET_TIMER_ID);
    Bind(wxEVT_TIMER, &CReloadOnChange::OnLoadTimer, this, LOAD_TIMER_ID);
    m_view.SetReloadListener([this] { OnReloadStarted(); });
    FollowLoad();
}

CReloadOnChange::~CReloadOnChange() {
    m_view.SetReloadListener({});
    m_quietTimer.Stop();
    m_loadTimer.Stop();
}

void CReloadOnChange::Enable(bool on) {
    if (on == IsEnabled()) return;
    m_changed.clear();
    m_quietTimer.Stop();
    if (!on) {
        m_watcher.reset();
        ShowStatus(wxString(), false);
        return;
    }
    std::string error;
    m_watcher = platform::WxFileWatcher::Open([this](const auto& changed) { OnFilesChanged(changed); }, error);
    if (!m_watcher) {
        TellOnStandardError("no reload on change: " + error);
        return;
    }
    m_watcher->Watch(m_files);
    ShowWatching();
}

void CReloadOnChange::OnReloadStarted() {
    m_loadStillRunning = false;
    m_reloadedFor = std::move(m_changeReloadFor);
    m_changeReloadFor.clear();
    FollowLoad();
}

void CReloadOnChange::FollowLoad() {
    m_phase = Phase::AwaitingPlayer;
    m_loadStart = std::chrono::steady_clock::now();
    m_loadTimer.Start(LOAD_POLL_MS);
}

void CReloadOnChange::WatchLoadedScene() {
    // After a reload that named a new file, that file is watched, the old one no longer.
    const std::filesystem::path scene = RealPath(AbsolutePath(m_view.ScenePath()));
    if (scene == m_scenePath && !m_files.empty()) return;
    m_scenePath = scene;
    WatchFiles(scene.empty() ? std::vector<std::filesystem::path>() : std::vector{scene});
}

void CReloadOnChange::OnFilesChanged(const std::vector<std::filesystem::path>& changed) {
    for (const std::filesystem::path& path : changed) {
        if (std::find(m_changed.begin(), m_changed.end(), path) == m_changed.end()) m_changed.push_back(path);
    }
    // The scene file gone, or back after the status said it was waited for.
    if (std::find(changed.begin(), changed.end(), m_scenePath) != changed.end() &&
        (m_statusIsWatching || Gone(m_scenePath))) {
        ShowWatching();
    }
    // Each change starts the quiet time again: a file still being written is
    // not loaded.
    m_quietTimer.StartOnce(QUIET_DELAY_MS);
}

void CReloadOnChange::OnQuietTimer(wxTimerEvent&) {
    if (m_view.IsInCall() || IsReloadInProgress()) {
        // Comes again when the call or the load is over.
        if (m_view.IsInCall()) m_quietTimer.StartOnce(QUIET_DELAY_MS);
        return;
    }
    // A file that is gone is followed until it comes back, which is a change
    // of its own; until then there is nothing new to show.
    std::erase_if(m_changed, [](const std::filesystem::path& path) { return !Exists(path); });
    // Without its scene file a reload shows nothing; the file's return reloads.
    if (Gone(m_scenePath)) m_changed.clear();
    if (m_changed.empty()) return;
    const std::filesystem::path first = m_changed.front();
    m_changed.clear();
    StartChangeReload(first);
}

void CReloadOnChange::StartChangeReload(const std::filesystem::path& changed) {
    // The view may carry the reload out later, once a call into the player is over.
    m_changeReloadFor = changed.filename().string();
    m_view.ReloadScene();
}

void CReloadOnChange::OnLoadTimer(wxTimerEvent&) {
    if (m_view.IsInCall()) return;
    const bool pastBound = std::chrono::steady_clock::now() - m_loadStart > LOAD_BOUND;
    if (m_phase == Phase::AwaitingPlayer) {
        if (!m_view.IsControlCreated()) {
            if (pastBound) FinishLoad(std::nullopt, {});
            return;
        }
        m_phase = Phase::Loading;
        WatchLoadedScene();
    }
    if (m_phase == Phase::Loading) {
        const std::optional<LoadOutcome> outcome = AskLoadState();
        // Another reload may have begun while the player answered.
        if (m_phase != Phase::Loading) return;
        if (!outcome) {
            FinishLoad(std::nullopt, {});
        } else if (outcome->state != player::LoadState::Loading && !m_view.IsRestorePending()) {
            // The next save must not come before the restore: the view would go.
            FinishLoad(outcome->state, outcome->reason);
        } else if (pastBound) {
            // Saves are no longer held back, but how the load ends is still told.
            FinishLoad(std::nullopt, {});
            m_loadStillRunning = outcome->state == player::LoadState::Loading;
        }
        return;
    }
    if (m_phase == Phase::ReadingLoadedFiles) {
        ReadLoadedFiles();
        if (m_loadStillRunning) {
            const std::optional<LoadOutcome> outcome = AskLoadState();
            if (!outcome || outcome->state != player::LoadState::Loading) m_loadStillRunning = false;
            if (outcome && outcome->state == player::LoadState::Failed) {
                ShowStatus(LoadFailedText(outcome->reason), false);
            }
        }
        if (--m_loadedFilesPollsLeft <= 0 && !m_loadStillRunning) {
            m_loadTimer.Stop();
            m_phase = Phase::Idle;
        }
    }
}

std::optional<CReloadOnChange::LoadOutcome> CReloadOnChange::AskLoadState() {
    const CBrowserHolder::Call call = m_view.Browser().Begin();
    std::string reason;
    const std::optional<player::LoadState> state = call.LoadState(&reason);
    if (!state || !call.StillHeld()) return std::nullopt;
    return LoadOutcome{*state, reason};
}

void CReloadOnChange::FinishLoad(std::optional<player::LoadState> state, const std::string& reason) {
    ReadLoadedFiles();
    if (state == player::LoadState::Failed) {
        ShowStatus(LoadFailedText(reason), false);
    } else if (state == player::LoadState::Shown && !m_reloadedFor.empty()) {
        ShowStatus(ReloadedText(wxDateTime::Now().Format("%H:%M:%S"), m_reloadedFor), false);
    } else {
        ShowWatching();
    }
    m_reloadedFor.clear();
    m_phase = Phase::ReadingLoadedFiles;
    m_loadedFilesPollsLeft = LOADED_FILES_POLLS;
    m_loadTimer.Start(LOADED_FILES_POLL_MS);
    // Changes that came during the load.
    if (!m_changed.empty() && !m_quietTimer.IsRunning()) m_quietTimer.StartOnce(QUIET_DELAY_MS);
}

void CReloadOnChange::ReadLoadedFiles() {
    std::vector<std::filesystem::path> files;
    if (!m_scenePath.empty()) {
        files.push_back(m_scenePath);
        const std::optional<std::string> loaded = LoadedFilesText(m_view);
        if (!loaded) return;
        std::istringstream lines(*loaded);
        for (std::string line; std::getline(lines, line);) {
            const std::filesystem::path path = std::filesystem::path(line).lexically_normal();
            // Only absolute paths name a file for certain.
            if (!path.is_absolute()) continue;
            const std::filesystem::path real = RealPath(path);
            if (std::find(files.begin(), files.end(), real) == files.end()) files.push_back(real);
        }
    }
    if (files != m_files) WatchFiles(std::move(files));
}

void CReloadOnChange::WatchFiles(std::vector<std::filesystem::path> files) {
    m_files = std::move(files);
    if (m_watcher) m_watcher->Watch(m_files);
    if (m_statusIsWatching) ShowWatching();
}

void CReloadOnChange::ShowWatching() {
    if (!IsEnabled()) return;
    ShowStatus(Gone(m_scenePath) ? WaitingText(m_scenePath.filename().string())
                                 : WatchingText(m_watcher->WatchedFileCount()),
               true);
}

void CReloadOnChange::ShowStatus(const wxString& text, bool watching) {
    m_statusIsWatching = watching;
    m_status(text);
}

}  // namespace pelorinpr
