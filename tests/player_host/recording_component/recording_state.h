#pragma once
// The component's process-wide record. It is never destroyed: a host may
// release objects during its own exit, after this library's statics would
// have gone.

#include "recording_log.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace recording {

class RecordingObject;

struct RecordingState {
    std::vector<std::string> log;
    std::map<std::string, Outcome> outcomes;
    std::map<std::string, int> instances;  // by kind
    std::optional<long> loadState;         // SetLoadState
    std::string loadFailure;
    std::optional<std::string> loadedFiles;  // SetLoadedFiles
    std::vector<RecordingObject*> destroyed;
    int live = 0;
    int misuses = 0;
    std::FILE* mirror = nullptr;  // RECORDING_COMPONENT_LOG

    void Append(std::string line);
    Outcome OutcomeOf(const std::string& call) const;
};

RecordingState& State();

}  // namespace recording
