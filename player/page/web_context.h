#pragma once
// The web context every player page runs in: one per process, with the
// player's URL scheme, the language X_ITE needs, the memory limit of its
// web processes, and a map from each web view to the page that answers its
// requests.

#include "scheme_files.h"

#include <webkit2/webkit2.h>

#include <utility>
#include <vector>

namespace player {

class PlayerPage;

class PlayerWebContext {
public:
    static PlayerWebContext& Instance();

    WebKitWebContext* Context() const { return m_context; }

    // Requests from `view` are answered for `page` until Forget.
    void Serve(WebKitWebView* view, PlayerPage* page);
    void Forget(WebKitWebView* view);

private:
    PlayerWebContext();
    static void OnSchemeRequest(WebKitURISchemeRequest* request, gpointer self);
    void Answer(WebKitURISchemeRequest* request);

    WebKitWebContext* m_context;
    std::vector<std::pair<WebKitWebView*, PlayerPage*>> m_pages;
};

}  // namespace player
