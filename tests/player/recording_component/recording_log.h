#pragma once
// The record kept by the recording test component, and how a test arranges
// its answers. The component is loaded by creation through the hive; a test
// that links the same library reads the same record.
//
// Lines, oldest first:
//   "<object> created" / "<object> destroyed"      (the last reference went)
//   "<object> QueryInterface(<interface>)", "<object> AddRef", "<object> Release"
//   "<object> <Method>@<position>(<arguments>)"     position as the host counts it
//   "<object> <Method>(<arguments>)"                methods of the hosting interface
//   "ERROR <object> ..."                            a misuse (see Misuses)
// Objects are named "<kind>/<n>", n counting the kind's instances from 1.
// With RECORDING_COMPONENT_LOG naming a file, each line is also appended there.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace recording {

enum class Outcome {
    Normal,
    Failure,    // a failure status, out-parameter null
    Null,       // success with a null out-parameter (for Invoke: an empty result)
    AsUnknown,  // for "control Invoke": the browser as VT_UNKNOWN instead of VT_DISPATCH
};

std::vector<std::string> Log();
// Forgets the record, the arranged outcomes and answers, the instance numbers;
// objects still alive stay.
void Reset();
// `call` is "<kind> <Method>" (for QueryInterface "<kind> QueryInterface(<interface>)"):
// every later such call on any object of that kind gives the outcome.
void SetOutcome(const std::string& call, Outcome outcome);

// What every browser answers from now on about its load: GetLoadState gives
// `state` and `reason` (else 1, shown, at once), GetLoadedFiles gives `lines`
// (else the path it was asked to load).
void SetLoadState(long state, const std::string& reason);
void SetLoadedFiles(const std::string& lines);

// The next call "<kind> <Method>" waits as a real player's call waits for
// its page: it runs the event loop for `span` before it returns. `during`
// runs from that loop, `atEnd` once the span is over, before the call
// returns. An object destroyed meanwhile counts as a misuse.
void SetWaitInCall(const std::string& call, std::chrono::milliseconds span, std::function<void()> during,
                   std::function<void()> atEnd = {});

// Objects created and not yet destroyed.
int LiveObjects();
// Calls on destroyed objects, releases past zero, a control released while
// still attached to a host window, an object destroyed during its own call.
int Misuses();

}  // namespace recording
