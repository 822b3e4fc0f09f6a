#pragma once
// The message with which a web process of the player tells its page's view
// its process id (an int64): sent by the web process extension, read by
// the component, which watches that process's memory.

namespace player {

inline constexpr const char* kProcessReportMessage = "pelorin-web-process";
// Where the extension lies, from the folder of the player's library.
inline constexpr const char* kWebProcessFolder = "web-process";

}  // namespace player
