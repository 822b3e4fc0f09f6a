#pragma once
// The web view a player page runs in: its settings, where it may go, and
// the notice it shows in place of the page once the page has stopped.

#include <webkit2/webkit2.h>

#include <string>

namespace player {

// The channel the bridge posts its messages on.
inline constexpr const char* kPageChannel = "pelorin";

// A view in the player's web context that hears the bridge's messages
// through `onMessage` (with `data`), never leaves the player's own pages,
// and keeps what a scene stores in memory only. `online`: it may read
// what web servers answer; `consoleToStdout`: the page's console shows.
// The caller owns the view (a full reference) and loads the page in it.
WebKitWebView* CreatePageView(bool online, bool consoleToStdout,
                              void (*onMessage)(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer),
                              gpointer data);

// Shows `title` and `text` in place of the page; the page needs a web
// process of its own to do so.
void ShowNoticePage(WebKitWebView* view, const std::string& title, const std::string& text);

}  // namespace player
