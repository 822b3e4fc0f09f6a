#pragma once
// What a call into the page gives back: its value as text, or why it failed.

#include <string>

namespace player {

struct BridgeResult {
    bool ok = false;
    std::string value;
    std::string error;
    // No answer came at all: the page's web process went, or is going.
    bool pageLost = false;

    static BridgeResult Failure(std::string reason) { return {false, {}, std::move(reason)}; }
};

}  // namespace player
