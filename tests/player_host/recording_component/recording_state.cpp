/*
 * Holds the single record that the recording component writes to and the tests read and steer,
 * reached through State(), which makes it on first use.
 */
#include "recording_state.h"

#include "recording_object.h"

#include <cstdlib>

namespace recording {

RecordingState& State() {
    static RecordingState* state = [] {
        auto* created = new RecordingState;
        if (const char* path = std::getenv("RECORDING_COMPONENT_LOG"); path != nullptr && *path != 0) {
            created->mirror = std::fopen(path, "a");
        }
        return created;
    }();
    return *state;
}

void RecordingState::Append(std::string line) {
    if (mirror != nullptr) {
        std::fprintf(mirror, "%s\n", line.c_str());
        // Flushed line by line, so the mirror file is complete up to the last call even if the
        // process dies.
        std::fflush(mirror);
    }
    log.push_back(std::move(line));
}

Outcome RecordingState::OutcomeOf(const std::string& call) const {
    const auto found = outcomes.find(call);
    return found == outcomes.end() ? Outcome::Normal : found->second;
}

std::vector<std::string> Log() { return State().log; }

// Leaves live and mirror alone: objects still held outlast a reset, and the mirror file goes on
// growing across tests.
void Reset() {
    RecordingState& state = State();
    state.log.clear();
    state.outcomes.clear();
    state.loadState.reset();
    state.loadFailure.clear();
    state.loadedFiles.reset();
    state.instances.clear();
    state.misuses = 0;
    // Destroyed objects are freed here, so no pointer to one may be used afterwards.
    for (RecordingObject* object : state.destroyed) delete object;
    state.destroyed.clear();
}

void SetOutcome(const std::string& call, Outcome outcome) { State().outcomes[call] = outcome; }

void SetLoadState(long state, const std::string& reason) {
    State().loadState = state;
    State().loadFailure = reason;
}

void SetLoadedFiles(const std::string& lines) { State().loadedFiles = lines; }

int LiveObjects() { return State().live; }

int Misuses() { return State().misuses; }

}  // namespace recording
