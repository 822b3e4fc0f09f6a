#pragma once
// One web view running the player page: X_ITE and the bridge. It loads
// scenes, answers calls into the page within a time bound, hears what the
// page tells (ready, drawn, failed, printed, avatar saved) and knows which
// files the running scene has read. A page outlives the control that shows
// it: when the control goes, a healthy page waits for the next one.
//
// A page's life (PageLife), by what moves it on:
//
//   Starting ----------- ready -----------------------------> Running
//   Starting ----------- Load ------> LoadWaitsForStart -- ready --> Running
//                                     (the load starts as the page is ready)
//   Starting, LoadWaitsForStart, Running:
//        -- no answer within its bound, or over the memory limit --> Ending
//        -- its web process ends by itself ----------------------> Died
//        -- Retire ----------------------------------------------> Ended
//   Ending -- its web process has gone (the notice shows) -------> Ended
//   Ending -- Retire (no notice) --------------------------------> Ended
//   Died, Ended: final. Died shows its notice at once.
//
// Ending, Ended and Died are Stopped(): no call reaches the page any more.
// The load has its own state beside it (LoadState); a stopped page's load
// has failed.

#include "background_xml_check.h"
#include "bridge_calls.h"
#include "bridge_result.h"
#include "page_watchdog.h"
#include "page_message.h"
#include "pick_courier.h"
#include "problem_courier.h"
#include "problem_reading.h"
#include "scheme_files.h"

#include "player/load_state.h"

#include <webkit2/webkit2.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace player {

class PlayerPage : public std::enable_shared_from_this<PlayerPage> {
public:
    // `online`: the page may fetch http and https addresses; else nothing
    // it does leaves the machine. `heldClock`: the scene's clock stands
    // still from the page's start on, and moves only when the host sets its
    // time (bridge::kShowTimeAt), so that two pictures of one time are alike.
    static std::shared_ptr<PlayerPage> Create(bool online, bool heldClock = false);
    ~PlayerPage();
    PlayerPage(const PlayerPage&) = delete;
    PlayerPage& operator=(const PlayerPage&) = delete;

    GtkWidget* Widget() const { return GTK_WIDGET(m_view); }
    bool Online() const { return m_online; }
    bool HeldClock() const { return m_heldClock; }
    // The origin everything of this page is served from: no other page's.
    const std::string& Origin() const { return m_origin; }

    // Starts loading the scene at `path` (absolute); does not wait. The
    // host's `openUpdates` (begun, not yet ended) stay open in the page.
    void Load(const std::filesystem::path& path, int openUpdates);
    const std::filesystem::path& ScenePath() const { return m_scenePath; }
    LoadState State() const { return m_state; }
    const std::string& LoadError() const { return m_error; }
    const std::vector<std::filesystem::path>& LoadedFiles() const { return m_loadedFiles; }

    // Calls the bridge and waits for its answer, at most `bound`. Other
    // events are handled meanwhile, so anything may happen during the call.
    BridgeResult Call(const BridgeCall& call, const std::vector<std::string>& args,
                      std::chrono::milliseconds bound = kCallBound);

    // The user's view as the page last told it for the scene shown now;
    // empty when there is none to tell (nothing shown, a load failed).
    const std::string& UserView() const { return m_userView; }
    // The user is back at the scene's own view: none of theirs to keep.
    void ForgetUserView() { m_userView.clear(); }
    // What the page shows now, as drawn on the screen, WebGL included; null
    // when no picture came within `bound`. The caller destroys it.
    cairo_surface_t* TakeSnapshot(std::chrono::milliseconds bound);
    // From now on the web view has no colour of its own behind the page, and
    // its pictures keep what the page leaves transparent.
    void ShowThroughBackground();
    // The inspection views (the page's setInspection JSON) the page's loads
    // draw with from now on, a load already handed to the page too; "" for
    // the page's own.
    void SetInspection(std::string views);
    // Ends the page's web process for good: a page that has shown a scene
    // is never shown again, so nothing a scene started lives on.
    void Retire();
    // Ready to show a scene: X_ITE is up and its web process alive.
    bool Healthy() const { return m_life == PageLife::Running; }
    // Its web process has ended, or been ended: it shows nothing any more.
    bool Stopped() const {
        return m_life == PageLife::Ending || m_life == PageLife::Ended || m_life == PageLife::Died;
    }
    // Has been given a scene to load: no longer fresh.
    bool Used() const { return m_loadNumber > 0; }
    // Called, at most once, when the graphics driver failed in the page's
    // web process and the scene can be shown again in a fresh page whose
    // web process draws another way. The call may end this page.
    void ShowAgainAfterDriverFailure(std::function<void()> showAgain) { m_showAgain = std::move(showAgain); }
    // Its driver failed and the scene went to a fresh page.
    bool ShowsAgain() const { return m_showsAgain; }
    // What the page has told of its scene (the first kToldKept problems).
    const std::vector<Problem>& Told() const { return m_told; }
    // The scene shown again here says nothing twice: each of these, when
    // found again, goes untold once.
    void SkipRepeatsOf(std::vector<Problem> told) { m_toldBefore = std::move(told); }

    // The page may forget the object behind `handle`. Does not wait: it is
    // called as the object holding the handle goes, where no events may run.
    void ReleaseHandle(const std::string& handle);

    const ServedRoots& Roots() const { return m_roots; }
    void NoteServed(const std::filesystem::path& file);

    // Where the problems found from now on go; none when the page is not shown.
    void ReportProblemsTo(std::weak_ptr<ProblemCourier> courier) { m_problems = std::move(courier); }
    // Where what a click found goes; none when the page is not shown.
    void ReportPicksTo(std::weak_ptr<PickCourier> courier) { m_picks = std::move(courier); }
    // Whether a plain click picks, in this page from its start on.
    void SetPicking(bool on);

    static constexpr std::chrono::milliseconds kCallBound{5000};
    // How long a running page may take to answer while a load is under
    // way: X_ITE builds a large scene without pausing (a million
    // triangles: over 10 s).
    static constexpr std::chrono::milliseconds kLoadingBound{30000};
    // How long a call that lost its page waits to hear that the page's web
    // process has gone.
    static constexpr std::chrono::milliseconds kProcessEndBound{2000};
    static constexpr std::size_t kToldKept = 256;

private:
    PlayerPage(bool online, bool heldClock);
    void Start();
    void StartLoad();
    // The load once the scene file's XML check has answered.
    void LoadChecked(std::optional<XmlFault> fault);
    std::function<void(BridgeResult)> SettleLoad(int number);
    void CallAsync(const BridgeCall& call, const std::vector<std::string>& args,
                   std::function<void(BridgeResult)> done);
    void OnMessage(const PageMessage& message);
    void TellPlaced(Severity severity, const PageMessage& message);
    void TellPicked(const PageMessage& message);
    void OnProcessGone(WebKitWebProcessTerminationReason reason);
    void Tell(Problem problem);
    // What a page that did not answer within its bound was asked: whether
    // its scene is complete, or anything else (the heartbeat included).
    enum class Unanswered { Load, Call };
    // A page that does not answer (a script that does not return, a load
    // that holds it) takes every later call with it: its web process is
    // ended and the view says why, in the words of what held it.
    void EndUnanswering(std::chrono::milliseconds bound, Unanswered what);
    // A page whose web process holds more than the memory limit is ended
    // at once, whatever the process is doing.
    void EndOverMemory();
    void EndWebProcess();
    void TraceFrameRate();

    static void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
    static gboolean OnUserMessage(WebKitWebView*, WebKitUserMessage* message, gpointer self);
    static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);

    WebKitWebView* m_view = nullptr;
    bool m_online;
    bool m_heldClock;
    static inline unsigned s_pagesMade = 0;
    std::string m_origin;
    ServedRoots m_roots;
    std::filesystem::path m_scenePath;
    std::filesystem::path m_servedScene;  // the scene file with every link resolved
    std::vector<std::filesystem::path> m_loadedFiles;
    LoadState m_state = LoadState::Shown;
    std::string m_error;
    std::string m_channelKey;  // what the page's own messages carry
    enum class PageLife { Starting, LoadWaitsForStart, Running, Ending, Ended, Died };
    bool Starting() const { return m_life == PageLife::Starting || m_life == PageLife::LoadWaitsForStart; }
    PageLife m_life = PageLife::Starting;
    bool m_seeThrough = false;  // its pictures keep what the page leaves transparent
    bool m_showsAgain = false;
    bool m_scriptRuns = false;  // a script of the scene has run since the page last answered
    std::function<void()> m_showAgain;
    std::vector<Problem> m_told;
    std::vector<Problem> m_toldBefore;
    int m_loadNumber = 0;
    int m_openUpdates = 0;
    guint m_frameRateTimer = 0;
    PageWatchdog m_watchdog;
    std::string m_userView;
    std::string m_inspection;
    std::weak_ptr<ProblemCourier> m_problems;
    std::weak_ptr<PickCourier> m_picks;
    bool m_picking = false;
    ProblemReader m_problemReader{{}};
    std::unique_ptr<BackgroundXmlCheck> m_sceneCheck;
    std::vector<std::unique_ptr<BackgroundXmlCheck>> m_inlineChecks;  // of this load's Inlines
};

}  // namespace player
