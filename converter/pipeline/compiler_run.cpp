/*
 * Prepares and runs the external compiler, waiting at most kCompilerTimeBound, which is 1,000
 * seconds. CompilerCommand's result is meant as RunAndWait's command line.
 */
#include "compiler_run.h"

#include "platform/file_status.h"
#include "platform/process_runner.h"

namespace brasswing {

std::vector<std::string> CompilerCommand(const std::string& compilerPath, const std::string& sourceFileName) {
    std::string source = sourceFileName;
    // "-a.as" becomes "./-a.as", which names the same file only relative to the working folder, so
    // RunAndWait must be given the folder that holds the source.
    if (source.starts_with('-') || source.starts_with('+')) source = "./" + source;
    return {compilerPath, "-target-player=10", source};
}

bool RunAndWait(const std::vector<std::string>& commandLine, const std::string& workingFolder) {
    return platform::RunAndWaitProcess(commandLine, workingFolder, kCompilerTimeBound);
}

bool FileExists(const std::string& path) { return platform::GetFileStatus(path); }

}  // namespace brasswing
