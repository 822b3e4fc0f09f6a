#pragma once
// Reloads the view's scene by itself when the scene file, or a file the
// running scene read, has been saved: through the view's own reload cycle, so
// the player keeps the view. A save counts as done once its file has been
// quiet for a short time; while a reload is in progress, changes wait for it,
// and then give one more reload. Says what happened in one line of text.

#include "player_host_view.h"

#include "platform/gui/wx_file_watcher.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelorinpr {

inline constexpr int QUIET_TIMER_ID = 889;
inline constexpr int LOAD_TIMER_ID = 890;
// How long a changed file must stay unchanged before it counts as saved.
inline constexpr int QUIET_DELAY_MS = 200;
// How often the player is asked how its load goes, and for how long at most.
inline constexpr int LOAD_POLL_MS = 100;
// A load that takes longer (a very large scene, a script that never
// returns) holds later saves back no longer.
inline constexpr std::chrono::milliseconds LOAD_BOUND{5000};
// A shown scene may still be reading textures and the like: the files it read
// are asked for this often, this many times, after each load.
inline constexpr int LOADED_FILES_POLL_MS = 1000;
inline constexpr int LOADED_FILES_POLLS = 10;

class CReloadOnChange : public wxEvtHandler {
public:
    using StatusSink = std::function<void(const wxString& text)>;

    // Follows the view's load from now on (the first creation is on its way).
    CReloadOnChange(CPlayerHostView& view, StatusSink status);
    ~CReloadOnChange() override;
    CReloadOnChange(const CReloadOnChange&) = delete;
    CReloadOnChange& operator=(const CReloadOnChange&) = delete;

    // Off lets go of every watch and forgets changes not yet reloaded.
    void Enable(bool on);
    bool IsEnabled() const { return m_watcher != nullptr; }

    // From a reload's start until the new player has loaded, or a bound passed.
    bool IsReloadInProgress() const { return m_phase == Phase::AwaitingPlayer || m_phase == Phase::Loading; }
    std::size_t WatchedFileCount() const { return m_watcher ? m_watcher->WatchedFileCount() : 0; }
    std::size_t WatchedFolderCount() const { return m_watcher ? m_watcher->WatchedFolderCount() : 0; }

private:
    enum class Phase { Idle, AwaitingPlayer, Loading, ReadingLoadedFiles };
    struct LoadOutcome {
        player::LoadState state;
        std::string reason;
    };

    // The view has reloaded, for whatever reason (File > Reload, another
    // program's command, a change): changes wait for its load; a new scene
    // path is watched from now on, the old one no longer.
    void OnReloadStarted();
    void OnFilesChanged(const std::vector<std::filesystem::path>& changed);
    void OnQuietTimer(wxTimerEvent& event);
    void OnLoadTimer(wxTimerEvent& event);
    void StartChangeReload(const std::filesystem::path& changed);
    void FollowLoad();
    void WatchLoadedScene();
    void FinishLoad(std::optional<player::LoadState> state, const std::string& reason);
    // The view's player's load state; none without a player or an answer,
    // or when another player has come meanwhile.
    std::optional<LoadOutcome> AskLoadState();
    void ReadLoadedFiles();
    // The files to watch from now on; the status follows when it shows the count.
    void WatchFiles(std::vector<std::filesystem::path> files);
    void ShowWatching();
    void ShowStatus(const wxString& text, bool watching);

    CPlayerHostView& m_view;
    StatusSink m_status;
    std::unique_ptr<platform::WxFileWatcher> m_watcher;
    std::filesystem::path m_scenePath;             // where the file the view loads really lies, links resolved
    std::vector<std::filesystem::path> m_files;    // to watch: the scene file and what it read
    std::vector<std::filesystem::path> m_changed;  // watched files changed and not yet reloaded
    std::string m_reloadedFor;                     // name of the file whose change started this load
    std::string m_changeReloadFor;                 // the same, from the change until the view reloads
    Phase m_phase = Phase::Idle;
    std::chrono::steady_clock::time_point m_loadStart;
    int m_loadedFilesPollsLeft = 0;
    bool m_loadStillRunning = false;  // past the bound, not yet shown or failed
    bool m_statusIsWatching = false;
    wxTimer m_quietTimer;
    wxTimer m_loadTimer;
};

}  // namespace pelorinpr
