#pragma once
// What a call into the page gives back: its value as text, or why it failed.

#include <string>

namespace player {

struct BridgeResult {
    bool ok = false;
    std::string value;
    std::string error;

    static BridgeResult Failure(std::string reason) { return {false, {}, std::move(reason)}; }
};

}  // namespace player
