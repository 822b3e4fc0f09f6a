/*
 * Holds the one shared state behind the record and the functions a test uses to read and arrange
 * it. Tests fill the maps of outcomes and waits; recorded calls look them up by "<kind> <method>"
 * and append their lines. An outcome stays until Reset, a wait is used up by the first call that
 * matches.
 */
#include "recording_state.h"

#include "recording_object.h"

#include <glib.h>

#include <cstdlib>

namespace recording {

RecordingState& State() {
    // Created on first use and not deleted, so it outlasts static objects destroyed at exit. The
    // environment variable is read just this once.
    static RecordingState* state = [] {
        auto* created = new RecordingState;
        if (const char* path = std::getenv("RECORDING_COMPONENT_LOG"); path != nullptr && *path != 0) {
            // Append mode keeps earlier content. If the file cannot be opened, the pointer is null
            // and Append writes to memory alone.
            created->mirror = std::fopen(path, "a");
        }
        return created;
    }();
    return *state;
}

void RecordingState::Append(std::string line) {
    if (mirror != nullptr) {
        std::fprintf(mirror, "%s\n", line.c_str());
        // Flushed line by line, so the file holds everything up to a crash.
        std::fflush(mirror);
    }
    log.push_back(std::move(line));
}

Outcome RecordingState::OutcomeOf(const std::string& call) const {
    const auto found = outcomes.find(call);
    return found == outcomes.end() ? Outcome::Normal : found->second;
}

void RecordingState::WaitIfArranged(const std::string& call) {
    const auto found = waits.find(call);
    if (found == waits.end()) return;
    // Taken out of the map before the loop runs: a nested call of the same name then does not wait
    // again, and callbacks may arrange new waits freely.
    const WaitInCall wait = std::move(found->second);
    waits.erase(found);
    bool over = false;
    // The loop ends only once this has fired, and it removes itself then.
    g_timeout_add(
        static_cast<guint>(wait.span.count()),
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &over);
    // A heap copy that GLib deletes with the source, because a busy loop may not reach an idle
    // source before this call returns.
    auto* during = new std::function<void()>(wait.during);
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer action) -> gboolean {
            (*static_cast<std::function<void()>*>(action))();
            return G_SOURCE_REMOVE;
        },
        during, [](gpointer action) { delete static_cast<std::function<void()>*>(action); });
    // The same nested loop as the player's page calls.
    while (!over) g_main_context_iteration(nullptr, TRUE);
    if (wait.atEnd) wait.atEnd();
}

std::vector<std::string> Log() { return State().log; }

void Reset() {
    // The live count is left alone, since objects still held by a host will lower it later.
    RecordingState& state = State();
    state.log.clear();
    state.outcomes.clear();
    state.loadState.reset();
    state.loadFailure.clear();
    state.loadedFiles.reset();
    state.instances.clear();
    state.misuses = 0;
    state.waits.clear();
    // From here on, a pointer to a destroyed object must not be used, because its memory goes now.
    for (RecordingObject* object : state.destroyed) delete object;
    state.destroyed.clear();
}

void SetOutcome(const std::string& call, Outcome outcome) { State().outcomes[call] = outcome; }

void SetLoadState(long state, const std::string& reason) {
    State().loadState = state;
    State().loadFailure = reason;
}

void SetLoadedFiles(const std::string& lines) { State().loadedFiles = lines; }

void SetWaitInCall(const std::string& call, std::chrono::milliseconds span, std::function<void()> during,
                   std::function<void()> atEnd) {
    // One wait is held per call name; arranging a second before the call replaces the first.
    State().waits[call] = WaitInCall{span, std::move(during), std::move(atEnd)};
}

int LiveObjects() { return State().live; }

int Misuses() { return State().misuses; }

}  // namespace recording
