#pragma once
// The SWF file of a scene class, compressed with zlib as the player of
// SWF version 10 expects.

#include "scene_source.h"

#include <cstdint>
#include <cstdio>

namespace native {

// Writes the SWF to `out` and returns its size in bytes. Tags: FileAttributes
// (ActionScript 3, network access), SetBackgroundColor white, ScriptLimits
// (1000 levels, 60 s), DoABC with the class, SymbolClass naming it as the
// document class, ShowFrame, End. A 500 x 375 stage at 24 frames a second.
// Throws std::runtime_error when writing fails.
std::uint64_t WriteSwf(const SceneClass& scene, std::FILE* out);

}  // namespace native
