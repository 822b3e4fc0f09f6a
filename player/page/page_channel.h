#pragma once
// How a call reaches the page's bridge and its answer comes back, and the
// one way the component waits for the page. A call is one function body
// run in the page: the call's name and its arguments travel as named
// strings (a0, a1, ...), the answer as an object {ok, value, error}.

#include "bridge_calls.h"
#include "bridge_result.h"

#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace player {

// Sends `call` to the page of `view`; `done` gets the answer, or a lost
// page's failure. Does not wait.
void SendCall(WebKitWebView* view, const BridgeCall& call, const std::vector<std::string>& args,
              std::function<void(BridgeResult)> done);

// Runs the main loop, nested, until `done` or for `bound` at most; whether
// `done` came. Anything may happen meanwhile.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound);

}  // namespace player
