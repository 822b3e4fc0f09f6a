#pragma once

#include <string>

namespace brasswing {

inline constexpr const char* kCompilerNotConfiguredText =
    "Error: You must Configure the Brasswing so it can find the Swf compiler ( mxmlc.exe )";

// Exit statuses of a single-file run.
inline constexpr int kExitConverted = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitNotConfigured = 2;

// Converts one scene file; the path is taken exactly as given.
int RunSingleFileMode(const std::string& path);

}  // namespace brasswing
