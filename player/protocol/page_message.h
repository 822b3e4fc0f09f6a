#pragma once
// What the page tells the component. A scene's scripts run in the same page
// and can post on the same channel, so a message is read as untrusted
// input: only the shapes the bridge sends are taken, of bounded size.

#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace player {

// Each kind the bridge sends, by the name it sends it as.
enum class PageMessageKind {
    Ready,    // X_ITE has started; the message carries the channel's key
    Script,   // a script of the scene has started running
    Drawn,    // a load's scene is on the screen
    Failed,   // a load failed, and why
    View,     // the user's view of a shown scene, as JSON
    Avatar,   // the avatar to keep, as JSON
    Print,    // a line a scene printed
    Refused,  // something the page would not fetch or run
    Error,    // a problem X_ITE or a script met
    Warning,
    Picked,   // what a click found: the shape's type as text, "" for none
};

struct PageMessage {
    PageMessageKind kind = PageMessageKind::Ready;
    std::string text;
    std::optional<int> load;  // the load a notice is about
    std::string key;          // the bridge's own, told with "ready"
    // A problem about a url field: the file its element is in, by the
    // player's URL, and the field's addresses, to find it there by.
    std::string worldUrl;
    std::vector<std::string> addresses;
    // A problem the page has placed itself: its file by the player's URL
    // in worldUrl, its line and column from 1 (0 when the file tells none).
    int line = 0;
    int column = 0;
    // What a click found: the shape's DEF name and the DEF names down to
    // it; its element's place as a placed problem's.
    std::string nodeName;
    std::string nodePath;
};

// Nothing when `value` is not a message the bridge could have sent. Printed
// text and reasons are cut to a bounded length; a view or an avatar must be
// a small JSON object.
std::optional<PageMessage> ReadPageMessage(JSCValue* value);

// The name the bridge sends `kind` as.
std::string_view PageMessageName(PageMessageKind kind);

// A key as the bridge makes them: 32 hexadecimal digits.
bool IsChannelKey(const std::string& key);

}  // namespace player
