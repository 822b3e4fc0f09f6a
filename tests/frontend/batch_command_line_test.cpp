/*
 * Checks how ParseBatchArguments turns a list of arguments into a folder, a recurse flag and a job
 * count, and which error text it leaves when it returns no options. Both tests walk a table of
 * cases, so a new spelling or limit of the command line needs only one more row.
 */
#include "converter/frontend/batch_command_line.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using brasswing::BatchOptions;
using brasswing::ParseBatchArguments;

TEST(BatchCommandLine, ReadsTheFolderAndOptionsInAnyOrder) {
    const unsigned cores = brasswing::AvailableCores();
    ASSERT_GE(cores, 1u);
    // hardware_concurrency may return 0 when the count is unknown, so the bound is raised to 1 to
    // agree with the check above.
    EXPECT_LE(cores, std::max(1u, std::thread::hardware_concurrency()));
    struct Case {
        std::vector<std::string> arguments;
        BatchOptions expected;
    };
    // After "--" even "--recurse" is a folder, and so is a lone "-"; 1 and 1024 are the two ends
    // of the accepted job range.
    const Case cases[] = {
        {{"scenes"}, {"scenes", false, cores}},
        {{"scenes", "--recurse"}, {"scenes", true, cores}},
        {{"--jobs", "4", "--recurse", "scenes"}, {"scenes", true, 4}},
        {{"scenes", "--jobs=1"}, {"scenes", false, 1}},
        {{"--", "--recurse"}, {"--recurse", false, cores}},
        {{"--jobs", "1024", "-"}, {"-", false, 1024}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = ParseBatchArguments(c.arguments, error);
        ASSERT_TRUE(options) << c.arguments.front() << ": " << error;
        EXPECT_EQ(options->folder, c.expected.folder);
        EXPECT_EQ(options->recurse, c.expected.recurse) << c.expected.folder;
        EXPECT_EQ(options->jobs, c.expected.jobs) << c.expected.folder;
    }
}

TEST(BatchCommandLine, SaysWhatIsWrong) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "--batch needs a folder"},
        {{"--recurse"}, "--batch needs a folder"},
        {{"scenes", "--jobs"}, "--jobs needs a number"},
        {{"scenes", "--jobs", "0"}, "--jobs takes a number from 1 to 1024, not '0'"},
        {{"scenes", "--jobs", "1025"}, "--jobs takes a number from 1 to 1024, not '1025'"},
        {{"scenes", "--jobs=4x"}, "--jobs takes a number from 1 to 1024, not '4x'"},
        {{"scenes", "--jobs", "-2"}, "--jobs takes a number from 1 to 1024, not '-2'"},
        {{"scenes", "-j4"}, "unknown option '-j4'"},
        {{"scenes", "other"}, "only one folder, not also 'other'"},
        {{""}, "the folder is an empty text; give . for the current folder"},
    };
    for (const auto& [arguments, message] : cases) {
        std::string error;
        // The message labels a failing row, since arguments.front() would be undefined for the
        // empty list in the first row.
        EXPECT_FALSE(ParseBatchArguments(arguments, error)) << message;
        EXPECT_EQ(error, message);
    }
}

}  // namespace
