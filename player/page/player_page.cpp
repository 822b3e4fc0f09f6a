#include "player_page.h"

#include "bridge_codec.h"
#include "driver_fallback.h"
#include "page_channel.h"
#include "page_message.h"
#include "page_view_setup.h"
#include "printable_text.h"
#include "problem_xml_check.h"
#include "process_memory.h"
#include "process_report.h"
#include "scene_file_check.h"
#include "view_memory.h"
#include "web_context.h"
#include "web_process_stderr.h"
#include "web_process_watch.h"

#include "platform/install_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/types.h>
#include <system_error>
#include <utility>

namespace player {
namespace {

constexpr const char* kOutOfMemory = "The player ran out of memory and stopped.";

bool Tracing() {
    static const bool tracing = [] {
        const char* value = std::getenv("PELORIN_PLAYER_TRACE");
        return value != nullptr && *value != '\0';
    }();
    return tracing;
}

void Trace(const std::string& kind, const std::string& text) {
    if (!Tracing()) return;
    std::fprintf(stderr, "pelorin-player: %s%s%s\n", kind.c_str(), text.empty() ? "" : " ", text.c_str());
    std::fflush(stderr);
}

// The page and X_ITE, found from where this library lies.
std::filesystem::path PlayerFiles() {
    static const char anchor = 0;
    return platform::PathFromFileHolding(&anchor, PLAYER_FILES_FROM_PLAYER);
}

}  // namespace

std::shared_ptr<PlayerPage> PlayerPage::Create(bool online, bool heldClock) {
    std::shared_ptr<PlayerPage> page(new PlayerPage(online, heldClock));
    page->Start();
    return page;
}

PlayerPage::PlayerPage(bool online, bool heldClock)
    : m_online(online),
      m_heldClock(heldClock),
      m_origin(PageOrigin(++s_pagesMade)),
      m_roots{PlayerFiles() / "web", PlayerFiles() / "x_ite", {}},
      m_watchdog(
          [this](std::function<void()> answered) {
              CallAsync(bridge::kVersion, {}, [weak = weak_from_this(), answered = std::move(answered)](BridgeResult) {
                  if (weak.lock()) answered();
              });
          },
          [this] { return m_state == LoadState::Loading ? kLoadingBound : kCallBound; },
          [this](std::chrono::milliseconds bound) { EndUnanswering(bound, Unanswered::Call); }) {}

PlayerPage::~PlayerPage() {
    WebProcessWatch::Instance().Forget(this);
    if (m_frameRateTimer != 0) g_source_remove(m_frameRateTimer);
    PlayerWebContext::Instance().Forget(m_view);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(m_view), this);
    g_signal_handlers_disconnect_by_data(m_view, this);
    if (GtkWidget* parent = gtk_widget_get_parent(Widget())) gtk_container_remove(GTK_CONTAINER(parent), Widget());
    g_object_unref(m_view);
}

void PlayerPage::Start() {
    Trace("page", "");
    m_view = CreatePageView(m_online, Tracing(), &PlayerPage::OnScriptMessage, this);
    g_signal_connect(m_view, "web-process-terminated", G_CALLBACK(&PlayerPage::OnWebProcessTerminated), this);
    g_signal_connect(m_view, "user-message-received", G_CALLBACK(&PlayerPage::OnUserMessage), this);
    PlayerWebContext::Instance().Serve(m_view, this);
    // The page learns from its address whether it may go online, and
    // whether its clock is held, before X_ITE starts.
    std::string query;
    if (m_online) query += "&online=1";
    if (m_heldClock) query += "&clock=held";
    if (!query.empty()) query[0] = '?';
    webkit_web_view_load_uri(m_view, (PageUrl(m_origin) + query).c_str());
}

void PlayerPage::Load(const std::filesystem::path& path, int openUpdates) {
    m_userView.clear();
    m_openUpdates = openUpdates;
    m_scenePath = path;
    // Served from where the file really lies: a link's own folder is not
    // the scene's, and only the real folder's files are served.
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    m_servedScene = error ? path : real;
    m_roots.scene = m_servedScene.parent_path();
    m_problemReader = ProblemReader(m_servedScene);
    m_loadedFiles.clear();
    m_sceneCheck.reset();
    m_inlineChecks.clear();
    m_error.clear();
    m_state = LoadState::Loading;
    ++m_loadNumber;
    if (Stopped()) {
        m_state = LoadState::Failed;
        m_error = "The player has stopped.";
        return;
    }
    if (m_life == PageLife::Running) {
        StartLoad();
    } else {
        m_life = PageLife::LoadWaitsForStart;
    }
}

void PlayerPage::StartLoad() {
    const std::string name = m_scenePath.filename().string();
    const std::string unreadable = WhySceneFileIsUnreadable(m_scenePath);
    const auto settle = SettleLoad(m_loadNumber);
    if (!unreadable.empty()) {
        Tell(m_problemReader.AboutScene(Severity::Error, unreadable));
        CallAsync(bridge::kNotice, {"Cannot show " + name, m_scenePath.string() + "\n" + unreadable}, {});
        settle(BridgeResult::Failure(m_scenePath.string() + ": " + unreadable));
        return;
    }
    if (!IsXmlSceneFile(m_scenePath)) return LoadChecked(std::nullopt);
    // The page's parser would only say that it could not read the file.
    m_sceneCheck = std::make_unique<BackgroundXmlCheck>(m_servedScene, [this](std::optional<XmlFault> fault) {
        m_sceneCheck.reset();
        LoadChecked(std::move(fault));
    });
}

void PlayerPage::LoadChecked(std::optional<XmlFault> fault) {
    const std::string name = m_scenePath.filename().string();
    const int number = m_loadNumber;
    const auto settle = SettleLoad(number);
    if (fault) {
        Problem problem = m_problemReader.AboutScene(Severity::Error, fault->reason, fault->line, fault->column);
        const std::string said = ProblemPlace(problem.file, problem.line, problem.column) + ": " + problem.text;
        Tell(std::move(problem));
        CallAsync(bridge::kNotice, {"Cannot show " + name, said}, {});
        settle(BridgeResult::Failure(said));
        return;
    }
    const ViewMemory& memory = ViewMemory::Instance();
    Trace("load", name);
    if (!m_inspection.empty()) CallAsync(bridge::kSetInspection, {m_inspection}, {});
    CallAsync(bridge::kLoad,
              {SceneUrl(m_origin, m_servedScene), name, memory.ViewOf(m_scenePath), memory.SavedAvatar(),
               codec::NumberText(number), codec::NumberText(m_openUpdates)},
              settle);
}

std::function<void(BridgeResult)> PlayerPage::SettleLoad(int number) {
    return [weak = weak_from_this(), number](BridgeResult result) {
        const auto self = weak.lock();
        // A page that has stopped has said why; the call's failure only echoes it.
        if (!self || self->m_loadNumber != number || result.ok || self->Stopped()) return;
        self->m_state = LoadState::Failed;
        self->m_error = result.error;
        Trace("failed", result.error);
    };
}

void PlayerPage::SetInspection(std::string views) {
    m_inspection = std::move(views);
    // Past LoadChecked, the load has gone to the page without them.
    if (!m_inspection.empty() && m_life == PageLife::Running && m_state == LoadState::Loading && !m_sceneCheck) {
        CallAsync(bridge::kSetInspection, {m_inspection}, {});
    }
}

void PlayerPage::ReleaseHandle(const std::string& handle) { CallAsync(bridge::kRelease, {handle}, {}); }

void PlayerPage::NoteServed(const std::filesystem::path& file) {
    if (m_roots.scene.empty() || std::find(m_loadedFiles.begin(), m_loadedFiles.end(), file) != m_loadedFiles.end()) {
        return;
    }
    const auto [rootEnd, fileAt] = std::mismatch(m_roots.scene.begin(), m_roots.scene.end(), file.begin(), file.end());
    if (rootEnd != m_roots.scene.end() || fileAt == file.end()) return;
    m_loadedFiles.push_back(file);
    // An Inline's XML, checked as it is served: the page's parser would
    // not say where it breaks.
    if (file == m_servedScene || !IsXmlSceneFile(file)) return;
    const int number = m_loadNumber;
    m_inlineChecks.push_back(std::make_unique<BackgroundXmlCheck>(
        file, [this, number, file](std::optional<XmlFault> fault) {
            if (fault && number == m_loadNumber) {
                Tell({Severity::Error, m_problemReader.NameOf(file), fault->line, fault->column, fault->reason});
            }
        }));
}

void PlayerPage::CallAsync(const BridgeCall& call, const std::vector<std::string>& args,
                           std::function<void(BridgeResult)> done) {
    if (!done) done = [](BridgeResult) {};
    if (args.size() != call.ArgumentCount()) {
        return done(BridgeResult::Failure("The call " + std::string(call.name) + " takes " +
                                          std::to_string(call.ArgumentCount()) + " arguments, not " +
                                          std::to_string(args.size()) + "."));
    }
    if (Stopped()) return done(BridgeResult::Failure("The player has stopped."));
    // The page answers only once no script of the scene holds it.
    done = [weak = weak_from_this(), done = std::move(done)](BridgeResult result) {
        if (const auto self = weak.lock(); self && !result.pageLost) self->m_scriptRuns = false;
        done(std::move(result));
    };
    SendCall(m_view, call, args, std::move(done));
}

BridgeResult PlayerPage::Call(const BridgeCall& call, const std::vector<std::string>& args,
                              std::chrono::milliseconds bound) {
    const std::string name(call.name);
    // The wait lets anything happen, the release of this page included.
    const std::shared_ptr<PlayerPage> self = shared_from_this();
    // A call waits for the load it follows to reach the page: a scene file
    // still being checked is not there yet.
    if (!WaitFor([this] { return (m_life == PageLife::Running && !m_sceneCheck) || Stopped(); }, bound)) {
        return BridgeResult::Failure("The player did not start in time.");
    }
    if (Stopped()) return BridgeResult::Failure("The player has stopped.");
    const auto answer = std::make_shared<std::optional<BridgeResult>>();
    CallAsync(call, args, [answer](BridgeResult result) { *answer = std::move(result); });
    bool answered = false;
    {
        const PageWatchdog::CallWindow window(m_watchdog, bound);
        answered = WaitFor([&answer] { return answer->has_value(); }, bound);
    }
    if (!answered) {
        EndUnanswering(bound, call.name == bridge::kComplete.name ? Unanswered::Load : Unanswered::Call);
        return BridgeResult::Failure("The player did not answer " + name + " in time.");
    }
    // The call can fail before the page hears its web process has gone:
    // the caller learns what became of the page with the failure, and why
    // the page stopped is the reason, not what WebKit says of the lost call.
    if ((*answer)->pageLost && WaitFor([this] { return Stopped(); }, kProcessEndBound) && !m_error.empty()) {
        Trace("call failed", name + ": " + m_error);
        return BridgeResult::Failure(m_error);
    }
    if (!(*answer)->ok) Trace("call failed", name + ": " + (*answer)->error);
    return std::move(**answer);
}

void PlayerPage::EndUnanswering(std::chrono::milliseconds bound, Unanswered what) {
    if (Stopped()) return;
    // A bound is often what was left of a longer time (a screenshot's):
    // whole seconds rounded up tell that time, not one second less.
    const std::string seconds = std::to_string(std::chrono::ceil<std::chrono::seconds>(bound).count()) + " s";
    if (m_scriptRuns) {
        m_error = "The scene's script did not return within " + seconds;
    } else if (what == Unanswered::Load || m_state == LoadState::Loading) {
        m_error = "The scene did not finish loading within " + seconds;
    } else {
        m_error = "The player did not answer within " + seconds;
    }
    Tell(m_problemReader.AboutScene(Severity::Error, m_error + "; the player was stopped"));
    Trace("failed", m_error);
    EndWebProcess();
}

void PlayerPage::EndOverMemory() {
    if (Stopped()) return;
    m_error = kOutOfMemory;
    Tell(m_problemReader.AboutScene(Severity::Error, m_error));
    Trace("failed", m_error);
    EndWebProcess();
}

void PlayerPage::EndWebProcess() {
    m_state = LoadState::Failed;
    // The notice needs a web process of its own: it comes once this one is gone.
    m_life = PageLife::Ending;
    m_watchdog.Stop();
    webkit_web_view_terminate_web_process(m_view);
}

void PlayerPage::Retire() {
    m_roots.scene.clear();
    m_sceneCheck.reset();
    m_inlineChecks.clear();
    m_watchdog.Stop();
    if (m_life == PageLife::Died) return;
    m_life = PageLife::Ended;
    webkit_web_view_terminate_web_process(m_view);
}

void PlayerPage::OnMessage(const PageMessage& message) {
    const std::string& text = message.text;
    const std::optional<int> load = message.load;
    Trace(std::string(PageMessageName(message.kind)), text);
    // The page is fresh when it says it is ready: no scene has run in it
    // yet to tell a key of its own.
    if (message.kind == PageMessageKind::Ready) {
        if (!Starting() || !IsChannelKey(message.key)) return;
        m_channelKey = message.key;
    } else if (m_channelKey.empty() || message.key != m_channelKey) {
        return;
    }
    switch (message.kind) {
        case PageMessageKind::Ready: {
            const bool loadWaits = m_life == PageLife::LoadWaitsForStart;
            m_life = PageLife::Running;
            m_watchdog.Start();
            if (m_picking) SetPicking(true);
            if (loadWaits) StartLoad();
            break;
        }
        case PageMessageKind::Script:
            m_scriptRuns = true;
            break;
        // A notice of an earlier load may still be on its way: only this
        // load's number counts.
        case PageMessageKind::Drawn:
            if (load != m_loadNumber) break;
            if (m_state == LoadState::Loading) m_state = LoadState::Shown;
            if (Tracing() && m_frameRateTimer == 0) TraceFrameRate();
            break;
        case PageMessageKind::Failed:
            if (load != m_loadNumber) break;
            m_state = LoadState::Failed;
            m_error = text;
            Tell(m_problemReader.AboutScene(Severity::Error, PrintableText(text)));
            break;
        case PageMessageKind::View:
            // Kept for the next instance of the same file: only a view of
            // this load once it is shown.
            if (load == m_loadNumber && m_state == LoadState::Shown) m_userView = text;
            break;
        case PageMessageKind::Avatar:
            ViewMemory::Instance().SaveAvatar(text);
            break;
        case PageMessageKind::Refused:
            Tell(m_problemReader.Read(Severity::Warning, PrintableText(text)));
            break;
        case PageMessageKind::Warning:
            if (message.line > 0) {
                TellPlaced(Severity::Warning, message);
            } else {
                Tell(m_problemReader.Read(Severity::Warning, PrintableText(text)));
            }
            break;
        case PageMessageKind::Error:
            if (message.line > 0) {
                TellPlaced(Severity::Error, message);
            } else if (!message.addresses.empty()) {
                Tell(m_problemReader.AboutUrlField(Severity::Error, PrintableText(text), message.worldUrl,
                                                   message.addresses));
            } else {
                Tell(m_problemReader.Read(Severity::Error, PrintableText(text)));
            }
            break;
        case PageMessageKind::Picked:
            TellPicked(message);
            break;
        case PageMessageKind::Print: {
            std::string line = PrintableText(text);
            if (line.ends_with('\n')) line.pop_back();
            Tell(m_problemReader.Read(Severity::Info, line));
            break;
        }
    }
}

// Found by the page's own checks of this load's files, at a place in one.
void PlayerPage::TellPlaced(Severity severity, const PageMessage& message) {
    if (message.load != m_loadNumber) return;
    Tell(m_problemReader.AboutFileAt(severity, PrintableText(message.text), message.worldUrl, message.line,
                                     message.column));
}

void PlayerPage::TellPicked(const PageMessage& message) {
    const std::shared_ptr<PickCourier> picks = m_picks.lock();
    if (!picks) return;
    Pick pick;
    pick.typeName = PrintableText(message.text);
    pick.name = PrintableText(message.nodeName);
    pick.path = PrintableText(message.nodePath);
    if (!pick.typeName.empty() && message.line > 0) {
        const Problem place =
            m_problemReader.AboutFileAt(Severity::Info, {}, message.worldUrl, message.line, message.column);
        // A file the player does not serve is no place to name.
        if (place.line > 0) {
            pick.file = place.file;
            pick.line = place.line;
            pick.column = place.column;
        }
    }
    picks->Post(std::move(pick));
}

void PlayerPage::SetPicking(bool on) {
    m_picking = on;
    if (m_life == PageLife::Running) CallAsync(bridge::kSetPicking, {on ? "1" : "0"}, {});
}

// For measurements: the frame rate X_ITE reports, every two seconds.
void PlayerPage::TraceFrameRate() {
    m_frameRateTimer = g_timeout_add(
        2000,
        [](gpointer self) -> gboolean {
            auto* page = static_cast<PlayerPage*>(self);
            if (page->Healthy()) {
                page->CallAsync(bridge::kFrameRate, {}, [](BridgeResult rate) {
                    if (rate.ok) Trace("fps", rate.value);
                });
            }
            return G_SOURCE_CONTINUE;
        },
        this);
}

void PlayerPage::OnProcessGone(WebKitWebProcessTerminationReason reason) {
    WebProcessWatch::Instance().Forget(this);
    // Ended on purpose: said once it is gone, where there is something to say.
    if (m_life == PageLife::Ending || m_life == PageLife::Ended) {
        if (std::exchange(m_life, PageLife::Ended) == PageLife::Ending) {
            ShowNoticePage(m_view, m_error, "Save the scene again, or use File > Reload, to show it anew.");
        }
        return;
    }
    m_life = PageLife::Died;
    m_watchdog.Stop();
    m_state = LoadState::Failed;
    const std::optional<std::string> driverFailure =
        reason == WEBKIT_WEB_PROCESS_CRASHED ? WebProcessStderr::Instance().TakeDriverFailure() : std::nullopt;
    if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT) {
        m_error = kOutOfMemory;
    } else if (driverFailure) {
        m_error = "The graphics driver failed while drawing the scene: " + PrintableText(*driverFailure);
    } else {
        m_error = "The player's web process ended unexpectedly.";
    }
    Trace("gone", m_error);
    if (driverFailure && m_showAgain && !m_scenePath.empty() && NarrowDriverVectors()) {
        m_showsAgain = true;
        Tell(m_problemReader.AboutScene(Severity::Warning, m_error + "; shown again with the driver's " +
                                                              kNarrowDriverVectorWidth + "-bit vectors"));
        // This page may go with the call: nothing of it is touched after.
        const std::function<void()> showAgain = std::exchange(m_showAgain, {});
        showAgain();
        return;
    }
    Tell(m_problemReader.AboutScene(Severity::Error, m_error));
    ShowNoticePage(m_view, m_error, "Use File > Reload to start it again.");
}

void PlayerPage::Tell(Problem problem) {
    const auto repeat = std::find(m_toldBefore.begin(), m_toldBefore.end(), problem);
    if (repeat != m_toldBefore.end()) {
        m_toldBefore.erase(repeat);
        return;
    }
    if (m_told.size() < kToldKept) m_told.push_back(problem);
    if (const std::shared_ptr<ProblemCourier> courier = m_problems.lock()) courier->Post(std::move(problem));
}

void PlayerPage::OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    const std::optional<PageMessage> message = ReadPageMessage(webkit_javascript_result_get_js_value(result));
    if (message) static_cast<PlayerPage*>(self)->OnMessage(*message);
}

// Each web process the page has tells which it is, before the page runs
// anything: from then on its memory is watched.
gboolean PlayerPage::OnUserMessage(WebKitWebView*, WebKitUserMessage* message, gpointer self) {
    if (g_strcmp0(webkit_user_message_get_name(message), kProcessReportMessage) != 0) return FALSE;
    GVariant* parameters = webkit_user_message_get_parameters(message);
    if (parameters == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE_INT64)) return TRUE;
    const auto pid = static_cast<pid_t>(g_variant_get_int64(parameters));
    auto* page = static_cast<PlayerPage*>(self);
    Trace("web process", std::to_string(pid));
    if (IsOwnWebProcess(pid)) WebProcessWatch::Instance().Watch(page, pid, [page] { page->EndOverMemory(); });
    return TRUE;
}

void PlayerPage::OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
    static_cast<PlayerPage*>(self)->OnProcessGone(reason);
}

}  // namespace player
