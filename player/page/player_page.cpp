#include "player_page.h"

#include "bridge_codec.h"
#include "driver_fallback.h"
#include "entity_check.h"
#include "page_message.h"
#include "printable_text.h"
#include "problem_xml_check.h"
#include "process_memory.h"
#include "regular_file.h"
#include "web_context.h"
#include "web_process_stderr.h"
#include "web_process_watch.h"

#include "view_memory.h"
#include "process_report.h"
#include "platform/install_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace player {
namespace {

constexpr const char* kChannel = "pelorin";
constexpr const char* kOutOfMemory = "The player ran out of memory and stopped.";

std::string Property(JSCValue* object, const char* name) {
    JSCValue* property = jsc_value_object_get_property(object, name);
    std::string text;
    if (property != nullptr && !jsc_value_is_undefined(property) && !jsc_value_is_null(property)) {
        gchar* chars = jsc_value_to_string(property);
        text = chars != nullptr ? chars : "";
        g_free(chars);
    }
    if (property != nullptr) g_object_unref(property);
    return text;
}

// GVariant strings must be UTF-8; file names need not be.
GVariant* TextVariant(const std::string& text) {
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    GVariant* variant = g_variant_new_string(valid);
    g_free(valid);
    return variant;
}

// The arguments travel as variables a0, a1, ... of the function body: the
// call passes named scalars only.
GVariant* CallArguments(std::string_view name, const std::vector<std::string>& args) {
    GVariantBuilder dict;
    g_variant_builder_init(&dict, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&dict, "{sv}", "name", TextVariant(std::string(name)));
    for (std::size_t i = 0; i < args.size(); ++i) {
        g_variant_builder_add(&dict, "{sv}", ("a" + std::to_string(i)).c_str(), TextVariant(args[i]));
    }
    return g_variant_builder_end(&dict);
}

std::string CallBody(std::size_t argumentCount) {
    std::string body = "return await pelorinBridge.call(name, [";
    for (std::size_t i = 0; i < argumentCount; ++i) body += (i > 0 ? ", a" : "a") + std::to_string(i);
    return body + "]);";
}

struct PendingCall {
    std::function<void(BridgeResult)> done;
};

void OnCallFinished(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingCall> call(static_cast<PendingCall*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
    BridgeResult answer;
    if (value == nullptr || !jsc_value_is_object(value)) {
        answer = BridgeResult::Failure(error != nullptr ? error->message : "the player page gave no answer");
        answer.pageLost = true;
    } else {
        JSCValue* ok = jsc_value_object_get_property(value, "ok");
        answer.ok = jsc_value_to_boolean(ok);
        g_object_unref(ok);
        answer.value = Property(value, "value");
        answer.error = Property(value, "error");
    }
    if (value != nullptr) g_object_unref(value);
    if (error != nullptr) g_error_free(error);
    call->done(std::move(answer));
}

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

std::string Escaped(const std::string& text) {
    std::string html;
    for (const char c : text) {
        switch (c) {
            case '<': html += "&lt;"; break;
            case '>': html += "&gt;"; break;
            case '&': html += "&amp;"; break;
            default: html += c;
        }
    }
    return html;
}

// Why a scene file cannot be read at all, before the page tries; "" when it can.
std::string UnreadableReason(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) return error.message();
    if (std::filesystem::is_directory(status)) return "It is a folder, not a scene file.";
    if (!std::filesystem::is_regular_file(status)) return "It is not a regular file.";
    if (std::filesystem::file_size(path, error) == 0 && !error) return "The file is empty.";
    std::string why;
    const int fd = OpenRegularFile(path, why);
    if (fd < 0) return why;
    std::string refusal = EntityRefusalOfFile(fd).value_or("");
    ::close(fd);
    return refusal;
}

// The page and X_ITE, found from where this library lies.
std::filesystem::path PlayerFiles() {
    static const char anchor = 0;
    return platform::PathFromFileHolding(&anchor, PLAYER_FILES_FROM_PLAYER);
}

}  // namespace

std::shared_ptr<PlayerPage> PlayerPage::Create(bool online) {
    std::shared_ptr<PlayerPage> page(new PlayerPage(online));
    page->Start();
    return page;
}

PlayerPage::PlayerPage(bool online) : m_online(online), m_roots{PlayerFiles() / "web", PlayerFiles() / "x_ite", {}} {}

PlayerPage::~PlayerPage() {
    WebProcessWatch::Instance().Forget(this);
    if (m_frameRateTimer != 0) g_source_remove(m_frameRateTimer);
    if (m_heartbeatTimer != 0) g_source_remove(m_heartbeatTimer);
    PlayerWebContext::Instance().Forget(m_view);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(m_view), this);
    g_signal_handlers_disconnect_by_data(m_view, this);
    if (GtkWidget* parent = gtk_widget_get_parent(Widget())) gtk_container_remove(GTK_CONTAINER(parent), Widget());
    g_object_unref(m_view);
}

void PlayerPage::Start() {
    Trace("page", "");
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler(content, kChannel);
    g_signal_connect(content, "script-message-received::pelorin", G_CALLBACK(&PlayerPage::OnScriptMessage), this);
    WebKitSettings* settings = webkit_settings_new_with_settings(
        "enable-webgl", TRUE, "enable-developer-extras", FALSE, "enable-page-cache", FALSE,
        "allow-file-access-from-file-urls", FALSE, "allow-universal-access-from-file-urls", FALSE,
        "javascript-can-open-windows-automatically", FALSE, "enable-back-forward-navigation-gestures", FALSE,
        nullptr);
    // With tracing on, the page's console shows too.
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, Tracing());
    // Ephemeral: what a scene stores (local storage, cookies, caches) stays
    // in this page's memory and goes with it, never reaching the next page
    // or the disk.
    m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", PlayerWebContext::Instance().Context(),
                                          "user-content-manager", content, "settings", settings, "is-ephemeral",
                                          TRUE, nullptr));
    g_object_ref_sink(m_view);
    g_object_unref(settings);
    g_object_unref(content);
    const GdkRGBA black{0, 0, 0, 1};
    webkit_web_view_set_background_color(m_view, &black);
    g_signal_connect(m_view, "web-process-terminated", G_CALLBACK(&PlayerPage::OnWebProcessTerminated), this);
    g_signal_connect(m_view, "decide-policy", G_CALLBACK(&PlayerPage::OnDecidePolicy), this);
    g_signal_connect(m_view, "user-message-received", G_CALLBACK(&PlayerPage::OnUserMessage), this);
    PlayerWebContext::Instance().Serve(m_view, this);
    if (m_online) {
        // A web server answers the page's fetches without the headers that
        // let a page of another origin read them; a desktop viewer reads them.
        const gchar* web[] = {"http://*/*", "https://*/*", nullptr};
        webkit_web_view_set_cors_allowlist(m_view, web);
    }
    // The page learns from its address whether it may go online.
    webkit_web_view_load_uri(m_view, (std::string(kPageUrl) + (m_online ? "?online=1" : "")).c_str());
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
    if (m_dead) {
        m_state = LoadState::Failed;
        m_error = "The player has stopped.";
        return;
    }
    m_loadPending = !m_ready;
    if (m_ready) StartLoad();
}

void PlayerPage::StartLoad() {
    m_loadPending = false;
    const std::string name = m_scenePath.filename().string();
    const std::string unreadable = UnreadableReason(m_scenePath);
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
    CallAsync(bridge::kLoad,
              {SceneUrl(m_servedScene), name, memory.ViewOf(m_scenePath), memory.SavedAvatar(),
               codec::NumberText(number), codec::NumberText(m_openUpdates)},
              settle);
}

std::function<void(BridgeResult)> PlayerPage::SettleLoad(int number) {
    return [weak = weak_from_this(), number](BridgeResult result) {
        const auto self = weak.lock();
        // A page that has stopped has said why; the call's failure only echoes it.
        if (!self || self->m_loadNumber != number || result.ok || self->m_dead) return;
        self->m_state = LoadState::Failed;
        self->m_error = result.error;
        Trace("failed", result.error);
    };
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
    if (m_dead) return done(BridgeResult::Failure("The player has stopped."));
    // The page answers only once no script of the scene holds it.
    done = [weak = weak_from_this(), done = std::move(done)](BridgeResult result) {
        if (const auto self = weak.lock(); self && !result.pageLost) self->m_scriptRuns = false;
        done(std::move(result));
    };
    webkit_web_view_call_async_javascript_function(m_view, CallBody(args.size()).c_str(), -1,
                                                   CallArguments(call.name, args), nullptr,
                                                   nullptr, nullptr, &OnCallFinished,
                                                   new PendingCall{std::move(done)});
}

BridgeResult PlayerPage::Call(const BridgeCall& call, const std::vector<std::string>& args,
                              std::chrono::milliseconds bound) {
    const std::string name(call.name);
    // The wait lets anything happen, the release of this page included.
    const std::shared_ptr<PlayerPage> self = shared_from_this();
    // A call waits for the load it follows to reach the page: a scene file
    // still being checked is not there yet.
    if (!WaitFor([this] { return (m_ready && !m_sceneCheck) || m_dead; }, bound)) {
        return BridgeResult::Failure("The player did not start in time.");
    }
    if (m_dead) return BridgeResult::Failure("The player has stopped.");
    const auto answer = std::make_shared<std::optional<BridgeResult>>();
    CallAsync(call, args, [answer](BridgeResult result) { *answer = std::move(result); });
    const auto allowedBefore = m_callAllowedUntil;
    m_callAllowedUntil = std::max(allowedBefore.value_or(std::chrono::steady_clock::time_point{}),
                                  std::chrono::steady_clock::now() + bound);
    const bool answered = WaitFor([&answer] { return answer->has_value(); }, bound);
    m_callAllowedUntil = allowedBefore;
    if (!answered) {
        EndUnanswering(bound, call.name == bridge::kComplete.name ? Unanswered::Load : Unanswered::Call);
        return BridgeResult::Failure("The player did not answer " + name + " in time.");
    }
    // The call can fail before the page hears its web process has gone:
    // the caller learns what became of the page with the failure, and why
    // the page stopped is the reason, not what WebKit says of the lost call.
    if ((*answer)->pageLost && WaitFor([this] { return m_dead; }, kProcessEndBound) && !m_error.empty()) {
        Trace("call failed", name + ": " + m_error);
        return BridgeResult::Failure(m_error);
    }
    if (!(*answer)->ok) Trace("call failed", name + ": " + (*answer)->error);
    return std::move(**answer);
}

void PlayerPage::EndUnanswering(std::chrono::milliseconds bound, Unanswered what) {
    if (m_dead) return;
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
    if (m_dead) return;
    m_error = kOutOfMemory;
    Tell(m_problemReader.AboutScene(Severity::Error, m_error));
    Trace("failed", m_error);
    EndWebProcess();
}

void PlayerPage::EndWebProcess() {
    m_state = LoadState::Failed;
    m_dead = true;
    m_loadPending = false;
    m_endedByUs = true;
    // The notice needs a web process of its own: it comes once this one is gone.
    m_noticeAfterEnd = true;
    webkit_web_view_terminate_web_process(m_view);
}

void PlayerPage::StartHeartbeat() {
    if (m_heartbeatTimer != 0) return;
    m_heartbeatTimer = g_timeout_add(
        static_cast<guint>(kHeartbeat.count()),
        [](gpointer self) -> gboolean {
            static_cast<PlayerPage*>(self)->Beat();
            return G_SOURCE_CONTINUE;
        },
        this);
}

// A load is not waited for, so a script that never returns from it would
// otherwise go unseen until the next call.
void PlayerPage::Beat() {
    if (m_dead) return;
    if (m_beatSent) {
        const auto now = std::chrono::steady_clock::now();
        // A call given a longer bound (a scene made or replaced) may keep
        // the page busy up to that bound, which ends the page itself if need
        // be; the heartbeat's own bound counts from when that call is done.
        if (m_callAllowedUntil && now < *m_callAllowedUntil) {
            m_beatSent = now;
            return;
        }
        const std::chrono::milliseconds bound = m_state == LoadState::Loading ? kLoadingBound : kCallBound;
        if (now - *m_beatSent > bound) EndUnanswering(bound, Unanswered::Call);
        return;
    }
    m_beatSent = std::chrono::steady_clock::now();
    CallAsync(bridge::kVersion, {}, [weak = weak_from_this()](BridgeResult) {
        if (const auto self = weak.lock()) self->m_beatSent.reset();
    });
}

bool PlayerPage::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    if (done()) return true;
    bool expired = false;
    const NestedWait waiting;
    const guint timer = g_timeout_add(
        static_cast<guint>(bound.count()),
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &expired);
    while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
    if (!expired) g_source_remove(timer);
    return done();
}

void PlayerPage::Retire() {
    m_roots.scene.clear();
    m_sceneCheck.reset();
    m_inlineChecks.clear();
    m_loadPending = false;
    if (m_heartbeatTimer != 0) g_source_remove(m_heartbeatTimer);
    m_heartbeatTimer = 0;
    m_noticeAfterEnd = false;
    if (m_dead && !m_endedByUs) return;
    m_dead = true;
    m_endedByUs = true;
    webkit_web_view_terminate_web_process(m_view);
}

void PlayerPage::OnMessage(const PageMessage& message) {
    const std::string& text = message.text;
    const std::optional<int> load = message.load;
    Trace(std::string(PageMessageName(message.kind)), text);
    // The page is fresh when it says it is ready: no scene has run in it
    // yet to tell a key of its own.
    if (message.kind == PageMessageKind::Ready) {
        if (m_ready || !IsChannelKey(message.key)) return;
        m_channelKey = message.key;
    } else if (m_channelKey.empty() || message.key != m_channelKey) {
        return;
    }
    switch (message.kind) {
        case PageMessageKind::Ready:
            m_ready = true;
            StartHeartbeat();
            if (m_loadPending) StartLoad();
            break;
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
    if (m_endedByUs) {
        if (std::exchange(m_noticeAfterEnd, false)) {
            ShowNotice(m_error, "Save the scene again, or use File > Reload, to show it anew.");
        }
        return;
    }
    m_dead = true;
    m_loadPending = false;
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
    ShowNotice(m_error, "Use File > Reload to start it again.");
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

void PlayerPage::ShowNotice(const std::string& title, const std::string& text) {
    const std::string html = "<!DOCTYPE html><meta charset='utf-8'><body style='font:14px sans-serif;padding:1.5em 2em;"
                             "background:#f4f4f4;color:#202020'><h1 style='font-size:16px'>" +
                             Escaped(title) + "</h1><p>" + Escaped(text) + "</p>";
    webkit_web_view_load_html(m_view, html.c_str(), "pelorin://player/app/notice.html");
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

gboolean PlayerPage::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // The page never leaves the player: links in a scene open nothing.
    if (uri.starts_with("pelorin://player/app/")) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace player
