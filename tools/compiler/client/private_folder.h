#pragma once

#include <optional>
#include <string>

// The folder for this user's compile server sockets: $XDG_RUNTIME_DIR/mxmlc
// when XDG_RUNTIME_DIR is an absolute path, else /tmp/mxmlc-UID. Created with
// mode 0700 when missing; nothing when it is not a real folder owned by this
// user with exactly that mode (another user may have made it first).
std::optional<std::string> PrivateRuntimeFolder();
