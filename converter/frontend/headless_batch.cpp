/*
 * Converts a folder's scene files in child processes, several at once, and reports the outcome as
 * an exit status. Arguments, compiler setting and file list are checked first, and a failure there
 * starts no job. The main loop then fills the free job slots, waits for one child to end, reports
 * its file and goes round again until no file is left and no child is running.
 */
#include "headless_batch.h"

#include "batch_command_line.h"
#include "batch_job_process.h"
#include "batch_progress.h"
#include "scene_file_search.h"
#include "single_file_mode.h"

#include "converter/pipeline/compiler_settings.h"

#include "platform/message_box.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <optional>

namespace brasswing {
namespace {

int ReportUsageError(const std::string& error) {
    std::fprintf(stderr, "brasswing: %s\nUsage: brasswing --batch FOLDER [--recurse] [--jobs N]; see brasswing --help\n",
                 error.c_str());
    return kExitBatchNotStarted;
}

// Waits for any of the running jobs; the batch has no other children.
std::pair<pid_t, int> WaitForAJob() {
    int status = 0;
    pid_t pid = 0;
    // A signal can interrupt the wait without a child having ended, so EINTR means wait again. Any
    // other error comes back as a negative pid with errno still set.
    while ((pid = ::waitpid(-1, &status, 0)) < 0 && errno == EINTR) {
    }
    return {pid, status};
}

}  // namespace

int RunHeadlessBatch(const std::vector<std::string>& arguments) {
    std::string error;
    const std::optional<BatchOptions> options = ParseBatchArguments(arguments, error);
    if (!options) return ReportUsageError(error);
    if (!IsCompilerConfigured()) {
        platform::AfxMessageBox(kCompilerNotConfiguredText);
        return kExitBatchNotStarted;
    }
    std::list<std::string> files;
    CollectSceneFiles(files, MakeSearchPattern(options->folder), options->recurse);
    if (files.empty()) {
        platform::AfxMessageBox(NoSceneFilesText(options->folder));
        return kExitBatchNotStarted;
    }

    CBatchProgress progress = CBatchProgress::ForStandardStreams(files.size());
    std::map<pid_t, CBatchJobProcess> running;
    auto next = files.begin();
    // Both conditions are needed: after the last file has been started, its job and others may
    // still be running.
    while (next != files.end() || !running.empty()) {
        // Relies on jobs being at least 1; with 0 nothing would start and the outer loop would not
        // end. With 3 files and 2 jobs, two start at once and the third when either ends.
        while (next != files.end() && running.size() < options->jobs) {
            CBatchJobProcess job;
            // With no job running there is no child whose end could free resources, so a failed
            // start counts as that file's failure and the batch moves on. Otherwise the break
            // skips ++next, and the same file is tried again after the next wait.
            if (job.Start(*next)) {
                running.emplace(job.Pid(), std::move(job));
            } else if (running.empty()) {
                progress.FileEnded(*next, false, std::string("cannot start its conversion: ") + std::strerror(errno) + "\n");
            } else {
                // Out of processes for now: try again once a running job has ended.
                break;
            }
            ++next;
        }
        // Reached with nothing running when the remaining starts all failed; waiting would find no
        // child, and the loop condition ends the batch.
        if (running.empty()) continue;
        const auto [pid, status] = WaitForAJob();
        if (pid < 0) {
            // No child left to wait for: the jobs cannot tell how they ended.
            for (const auto& lost : running) {
                progress.FileEnded(lost.second.Path(), false, std::string("its conversion was lost: ") + std::strerror(errno) + "\n");
            }
            // Emptying the map frees the slots, so files not yet started still get their turn.
            running.clear();
            continue;
        }
        const auto ended = running.find(pid);
        // A pid that is not in the map belongs to no job and is ignored.
        if (ended == running.end()) continue;
        std::string output;
        const bool converted = ended->second.Finish(status, output);
        progress.FileEnded(ended->second.Path(), converted, output);
        // Erased last, because the path reported above belongs to the entry.
        running.erase(ended);
    }
    progress.Finish();
    return progress.Failed() == 0 ? kExitBatchAllConverted : kExitBatchSomeFailed;
}

}  // namespace brasswing
