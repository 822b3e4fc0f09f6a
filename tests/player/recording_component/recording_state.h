#pragma once
// The component's process-wide record. It is never destroyed: a host may
// release objects during its own exit, after this library's statics would
// have gone.

#include "recording_log.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace recording {

class RecordingObject;

struct WaitInCall {
    std::chrono::milliseconds span;
    std::function<void()> during;
    std::function<void()> atEnd;
};

struct RecordingState {
    std::vector<std::string> log;
    std::map<std::string, Outcome> outcomes;
    std::map<std::string, int> instances;  // by kind
    std::optional<long> loadState;         // SetLoadState
    std::string loadFailure;
    std::optional<std::string> loadedFiles;  // SetLoadedFiles
    std::vector<RecordingObject*> destroyed;
    std::map<std::string, WaitInCall> waits;  // by "<kind> <Method>", each used once
    int live = 0;
    int misuses = 0;
    std::FILE* mirror = nullptr;  // RECORDING_COMPONENT_LOG

    void Append(std::string line);
    Outcome OutcomeOf(const std::string& call) const;
    // Runs the wait arranged for `call`, if any, and forgets it.
    void WaitIfArranged(const std::string& call);
};

RecordingState& State();

}  // namespace recording
