#include "web_context.h"

#include "memory_limit.h"
#include "player_page.h"
#include "served_file.h"
#include "web_process_stderr.h"

#include "platform/install_layout.h"
#include "process_report.h"

#include <gio/gio.h>
#include <gio/gunixinputstream.h>

#include <algorithm>
#include <string>

namespace player {
namespace {

// The reason travels as the response's status text: X_ITE reports a failed
// load with it, where a failed request reaches the page only as "Load failed".
void Refuse(WebKitURISchemeRequest* request, int status, const std::string& why) {
    GInputStream* nothing = g_memory_input_stream_new();
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(nothing, 0);
    gchar* text = g_utf8_make_valid(why.c_str(), -1);
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), text);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_free(text);
    g_object_unref(response);
    g_object_unref(nothing);
}

// A page's web process is ended once it takes more than the limit: a scene
// that grows without end would otherwise take the machine's memory first.
// Below the limit WebKit lets go of caches as it comes near.
WebKitWebContext* NewContext() {
    // Before any web process starts: they inherit standard error.
    WebProcessStderr::Instance();
    WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(memory, static_cast<guint>(MemoryLimitMb()));
    // Each threshold must lie above the one before, so the highest is set first.
    webkit_memory_pressure_settings_set_kill_threshold(memory, kKillShare);
    webkit_memory_pressure_settings_set_strict_threshold(memory, kStrictShare);
    webkit_memory_pressure_settings_set_conservative_threshold(memory, kConservativeShare);
    webkit_memory_pressure_settings_set_poll_interval(memory, kMemoryPollSeconds);
    // One session in memory for every page: a session of each page's own
    // would start a network process of its own, and the context's default
    // one writes its files under the user's data folder. The pages' origins
    // keep what one scene stores from the next (PageOrigin).
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
    auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", memory,
                                                    "website-data-manager", data, nullptr));
    // Cookies are the one store kept by the web server's name, not the
    // page's origin: one load's would go with the next load's requests.
    webkit_cookie_manager_set_accept_policy(webkit_website_data_manager_get_cookie_manager(data),
                                            WEBKIT_COOKIE_POLICY_ACCEPT_NEVER);
    g_object_unref(data);
    webkit_memory_pressure_settings_free(memory);
    return context;
}

// What the page and everything in it may reach: the player's own scheme,
// and the web only for a page that may go online. Nothing else leaves
// the machine: no other scheme, no local files by other ways.
SoupMessageHeaders* PagePolicy(bool online) {
    const std::string web = online ? " http: https:" : "";
    const std::string policy = "default-src 'self' blob: data:" + web +
                               "; script-src 'self' blob: 'unsafe-inline' 'unsafe-eval'; style-src 'self' 'unsafe-inline'";
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Security-Policy", policy.c_str());
    return headers;
}

}  // namespace

PlayerWebContext& PlayerWebContext::Instance() {
    static PlayerWebContext context;
    return context;
}

PlayerWebContext::PlayerWebContext() : m_context(NewContext()) {
    // X_ITE stops at start on a locale such as "C": give it a language tag.
    const gchar* languages[] = {"en-US", nullptr};
    webkit_web_context_set_preferred_languages(m_context, languages);
    webkit_web_context_set_cache_model(m_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    // Each web process tells its pages' views which process it is, so
    // their memory can be watched from here (WebProcessWatch).
    static const char anchor = 0;
    webkit_web_context_set_web_extensions_directory(
        m_context, platform::PathFromFileHolding(&anchor, kWebProcessFolder).c_str());
    webkit_web_context_register_uri_scheme(m_context, std::string(kSchemeName).c_str(), &OnSchemeRequest, this,
                                           nullptr);
}

void PlayerWebContext::Serve(WebKitWebView* view, PlayerPage* page) {
    Forget(view);
    m_pages.emplace_back(view, page);
}

void PlayerWebContext::Forget(WebKitWebView* view) {
    std::erase_if(m_pages, [view](const auto& entry) { return entry.first == view; });
}

void PlayerWebContext::OnSchemeRequest(WebKitURISchemeRequest* request, gpointer self) {
    static_cast<PlayerWebContext*>(self)->Answer(request);
}

void PlayerWebContext::Answer(WebKitURISchemeRequest* request) {
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    const auto entry = std::find_if(m_pages.begin(), m_pages.end(), [view](const auto& e) { return e.first == view; });
    if (entry == m_pages.end()) return Refuse(request, 403, "not a player page");
    PlayerPage& page = *entry->second;

    const std::string url = webkit_uri_scheme_request_get_uri(request);
    ServeAnswer answer = OpenServed(url, page.Roots());
    if (!answer.served) return Refuse(request, answer.status, answer.refusal);
    ServedFile& served = *answer.served;
    page.NoteServed(served.real);
    GInputStream* stream = g_unix_input_stream_new(served.file.Release(), TRUE);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(served.size));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, std::string(MimeTypeFor(served.real)).c_str());
    if (url.starts_with(PageUrl(page.Origin()))) {
        webkit_uri_scheme_response_set_http_headers(response, PagePolicy(page.Online()));
    }
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

}  // namespace player
