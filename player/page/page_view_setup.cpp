#include "page_view_setup.h"

#include "scheme_files.h"
#include "web_context.h"

namespace player {
namespace {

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

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // The page never leaves the player: links in a scene open nothing.
    if (RootOfUrl(uri) == ServedRoot::Page) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace

WebKitWebView* CreatePageView(bool online, bool consoleToStdout,
                              void (*onMessage)(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer),
                              gpointer data) {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler(content, kPageChannel);
    g_signal_connect(content, (std::string("script-message-received::") + kPageChannel).c_str(),
                     G_CALLBACK(onMessage), data);
    WebKitSettings* settings = webkit_settings_new_with_settings(
        "enable-webgl", TRUE, "enable-developer-extras", FALSE, "enable-page-cache", FALSE,
        "allow-file-access-from-file-urls", FALSE, "allow-universal-access-from-file-urls", FALSE,
        "javascript-can-open-windows-automatically", FALSE, "enable-back-forward-navigation-gestures", FALSE,
        nullptr);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, consoleToStdout);
    // Ephemeral: what a scene stores (local storage, cookies, caches) stays
    // in memory, never reaching the disk; its page's own origin keeps it
    // from the next page.
    WebKitWebView* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context",
                                                       PlayerWebContext::Instance().Context(), "user-content-manager",
                                                       content, "settings", settings, "is-ephemeral", TRUE, nullptr));
    g_object_ref_sink(view);
    g_object_unref(settings);
    g_object_unref(content);
    const GdkRGBA black{0, 0, 0, 1};
    webkit_web_view_set_background_color(view, &black);
    g_signal_connect(view, "decide-policy", G_CALLBACK(&OnDecidePolicy), nullptr);
    if (online) {
        // A web server answers the page's fetches without the headers that
        // let a page of another origin read them; a desktop viewer reads them.
        const gchar* web[] = {"http://*/*", "https://*/*", nullptr};
        webkit_web_view_set_cors_allowlist(view, web);
    }
    return view;
}

void ShowNoticePage(WebKitWebView* view, const std::string& title, const std::string& text) {
    const std::string html = "<!DOCTYPE html><meta charset='utf-8'><body style='font:14px sans-serif;padding:1.5em 2em;"
                             "background:#f4f4f4;color:#202020'><h1 style='font-size:16px'>" +
                             Escaped(title) + "</h1><p>" + Escaped(text) + "</p>";
    webkit_web_view_load_html(view, html.c_str(), "pelorin://player/app/notice.html");
}

}  // namespace player
