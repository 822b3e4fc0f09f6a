// Loaded by WebKit into each web process of the player: tells the view of
// every page the process holds which process it is, so the component can
// watch the process's memory from outside. A script that allocates in a
// blocking loop keeps the process's own memory checks from running; the
// component's do not wait for it.

#include "process_report.h"

#include <webkit2/webkit-web-extension.h>

#include <unistd.h>

namespace {

void OnPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
    WebKitUserMessage* message =
        webkit_user_message_new(player::kProcessReportMessage, g_variant_new_int64(static_cast<gint64>(::getpid())));
    webkit_web_page_send_message_to_view(page, message, nullptr, nullptr, nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
    g_signal_connect(extension, "page-created", G_CALLBACK(&OnPageCreated), nullptr);
}
