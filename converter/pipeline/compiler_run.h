#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace brasswing {

// Long enough for any real scene; a compiler that hangs is left running.
inline constexpr std::chrono::milliseconds kCompilerTimeBound{1'000'000};

// Builds the compiler's argument vector. A source name beginning with '-'
// or '+' (the compiler's syntax for a configuration value) is passed as
// "./NAME" so the compiler cannot take it for an option.
std::vector<std::string> CompilerCommand(const std::string& compilerPath, const std::string& sourceFileName);

bool RunAndWait(const std::vector<std::string>& commandLine, const std::string& workingFolder);

bool FileExists(const std::string& path);

}  // namespace brasswing
