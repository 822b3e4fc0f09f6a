#include "web_context.h"

#include "player_page.h"

#include <gio/gio.h>

#include <algorithm>
#include <string>

namespace player {
namespace {

void Refuse(WebKitURISchemeRequest* request, const std::string& why) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, why.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

}  // namespace

PlayerWebContext& PlayerWebContext::Instance() {
    static PlayerWebContext context;
    return context;
}

PlayerWebContext::PlayerWebContext() : m_context(webkit_web_context_new()) {
    // X_ITE stops at start on a locale such as "C": give it a language tag.
    const gchar* languages[] = {"en-US", nullptr};
    webkit_web_context_set_preferred_languages(m_context, languages);
    webkit_web_context_set_cache_model(m_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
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
    if (entry == m_pages.end()) return Refuse(request, "not a player page");
    PlayerPage& page = *entry->second;

    const std::string url = webkit_uri_scheme_request_get_uri(request);
    const std::optional<std::filesystem::path> file = FileForUrl(url, page.Roots());
    if (!file) return Refuse(request, "not served: " + url);

    GFile* handle = g_file_new_for_path(file->c_str());
    GError* error = nullptr;
    GFileInfo* info = g_file_query_info(handle, G_FILE_ATTRIBUTE_STANDARD_SIZE "," G_FILE_ATTRIBUTE_STANDARD_TYPE,
                                        G_FILE_QUERY_INFO_NONE, nullptr, &error);
    GFileInputStream* stream = nullptr;
    if (info != nullptr && g_file_info_get_file_type(info) == G_FILE_TYPE_REGULAR) {
        stream = g_file_read(handle, nullptr, &error);
    }
    if (stream == nullptr) {
        const std::string why = error != nullptr ? error->message : "not a file";
        if (error != nullptr) g_error_free(error);
        if (info != nullptr) g_object_unref(info);
        g_object_unref(handle);
        return Refuse(request, file->string() + ": " + why);
    }
    page.NoteServed(*file);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(G_INPUT_STREAM(stream), g_file_info_get_size(info));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, std::string(MimeTypeFor(*file)).c_str());
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_object_unref(info);
    g_object_unref(handle);
}

}  // namespace player
