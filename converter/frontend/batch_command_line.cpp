/*
 * Turns the arguments after --batch into a folder, a recursion flag and a job count in one pass
 * from left to right. The job count starts from the cores in the process's affinity mask, and a
 * --jobs option overwrites it. The first mistake ends the pass with a message and no options, so a
 * caller never gets a half-read result.
 */
#include "batch_command_line.h"

#include <sched.h>

#include <charconv>

namespace brasswing {
namespace {

// More jobs than this only adds processes waiting for the same cores.
constexpr unsigned kMostJobs = 1024;

// from_chars accepts no leading space or sign, and the test against the end refuses trailing text
// such as "4x". Empty and overflowing texts fail through the error code. A refused number such as
// 2000 may already be in `jobs`, so the caller must drop it.
bool ReadJobCount(const std::string& text, unsigned& jobs) {
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, jobs);
    return problem == std::errc() && stop == end && jobs >= 1 && jobs <= kMostJobs;
}

}  // namespace

unsigned AvailableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (::sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
    const int count = CPU_COUNT(&cores);
    return count > 0 ? static_cast<unsigned>(count) : 1;
}

std::optional<BatchOptions> ParseBatchArguments(const std::vector<std::string>& arguments, std::string& error) {
    BatchOptions options;
    options.jobs = AvailableCores();
    bool folderGiven = false;
    bool optionsEnded = false;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        if (!optionsEnded && argument == "--") {
            // A second "--" no longer matches here and is taken as the folder.
            optionsEnded = true;
        } else if (!optionsEnded && argument == "--recurse") {
            options.recurse = true;
        } else if (!optionsEnded && (argument == "--jobs" || argument.starts_with("--jobs="))) {
            const bool separate = argument == "--jobs";
            if (separate && k + 1 == arguments.size()) {
                error = "--jobs needs a number";
                return std::nullopt;
            }
            // The separate form also consumes the next argument, whatever it looks like, so
            // "--jobs --recurse" fails as a bad number. In the joined form, 7 is the length of
            // "--jobs=".
            const std::string count = separate ? arguments[++k] : argument.substr(7);
            if (!ReadJobCount(count, options.jobs)) {
                error = "--jobs takes a number from 1 to " + std::to_string(kMostJobs) + ", not '" + count + "'";
                return std::nullopt;
            }
        } else if (!optionsEnded && argument.starts_with('-') && argument != "-") {
            error = "unknown option '" + argument + "'";
            return std::nullopt;
        } else if (argument.empty()) {
            // The dialog searches the root folder for an empty text; from a
            // script that is far more likely an unset variable.
            error = "the folder is an empty text; give . for the current folder";
            return std::nullopt;
        } else if (folderGiven) {
            error = "only one folder, not also '" + argument + "'";
            return std::nullopt;
        } else {
            options.folder = argument;
            folderGiven = true;
        }
    }
    if (!folderGiven) {
        error = "--batch needs a folder";
        return std::nullopt;
    }
    return options;
}

}  // namespace brasswing
