#pragma once
// The command line of a headless batch: brasswing --batch FOLDER [--recurse] [--jobs N].

#include <optional>
#include <string>
#include <vector>

namespace brasswing {

struct BatchOptions {
    std::string folder;
    bool recurse = false;
    // How many files convert at a time.
    unsigned jobs = 1;
};

// Reads the arguments that follow --batch, in any order; `--` ends the
// options, so a folder may begin with '-'. Without --jobs, as many files
// convert at a time as this process may use cores. On a mistake, nullopt
// and `error` says what is wrong.
std::optional<BatchOptions> ParseBatchArguments(const std::vector<std::string>& arguments, std::string& error);

// The cores this process may run on, as nproc counts them; at least 1.
unsigned AvailableCores();

}  // namespace brasswing
