/*
 * Runs calls in the web page and waits for their answers on the main loop. SendCall builds a
 * function body and a matching dictionary of arguments, starts it and returns; OnCallFinished
 * later turns the page's object, or the failure to get one, into a BridgeResult for the caller's
 * callback. That callback needs the main loop to turn, which WaitFor does for callers that must
 * block.
 */
#include "page_channel.h"

#include "problem_courier.h"

#include <memory>
#include <utility>

namespace player {
namespace {

// Undefined and null give "", since converting them would yield the words "undefined" and "null".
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
    // Invalid bytes become U+FFFD, so a name holding them reaches the page altered.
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

// The names must match the keys CallArguments sets: for two arguments the list is [a0, a1], for
// none it is [].
std::string CallBody(std::size_t argumentCount) {
    std::string body = "return await pelorinBridge.call(name, [";
    for (std::size_t i = 0; i < argumentCount; ++i) body += (i > 0 ? ", a" : "a") + std::to_string(i);
    return body + "]);";
}

struct PendingCall {
    std::function<void(BridgeResult)> done;
};

void OnCallFinished(GObject* source, GAsyncResult* result, gpointer data) {
    // Takes over the PendingCall that SendCall allocated, freeing it once `done` has run.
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

}  // namespace

void SendCall(WebKitWebView* view, const BridgeCall& call, const std::vector<std::string>& args,
              std::function<void(BridgeResult)> done) {
    webkit_web_view_call_async_javascript_function(view, CallBody(args.size()).c_str(), -1,
                                                   CallArguments(call.name, args), nullptr, nullptr, nullptr,
                                                   &OnCallFinished, new PendingCall{std::move(done)});
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    if (done()) return true;
    bool expired = false;
    // Keeps each LoopTurn from running its action while this loop turns.
    const NestedWait waiting;
    const guint timer = g_timeout_add(
        static_cast<guint>(bound.count()),
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &expired);
    while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
    // An expired timer has already removed itself; a pending one must go, as it points at this
    // frame's `expired`.
    if (!expired) g_source_remove(timer);
    return done();
}

}  // namespace player
