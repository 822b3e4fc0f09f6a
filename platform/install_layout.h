#pragma once
// Where the parts of an installed copy lie, found from the running program
// or from the library asking, never from a path fixed at build time: a copy
// unpacked under any prefix finds its own parts, and the build tree, laid
// out like an installed copy, uses the same lookup.

#include <filesystem>
#include <string_view>

namespace platform {

// The running program's own file, links resolved; empty when the system
// cannot tell.
std::filesystem::path RunningProgramPath();

// `relative` taken from the folder holding the running program.
std::filesystem::path PathFromProgram(std::string_view relative);

// `relative` taken from the folder holding the loaded file (program or
// shared library) that contains `address`; empty when none does.
std::filesystem::path PathFromFileHolding(const void* address, std::string_view relative);

}  // namespace platform
