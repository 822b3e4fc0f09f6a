#pragma once
// brasswing --batch: the batch dialog's scan and conversions without a
// window, several files at a time, for scripts and build pipelines.

#include <string>
#include <vector>

namespace brasswing {

// Exit statuses of a headless batch.
inline constexpr int kExitBatchAllConverted = 0;
inline constexpr int kExitBatchSomeFailed = 1;
inline constexpr int kExitBatchNotStarted = 2;

// Runs the batch the arguments after --batch describe.
int RunHeadlessBatch(const std::vector<std::string>& arguments);

}  // namespace brasswing
