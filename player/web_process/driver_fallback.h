#pragma once
// Mesa's software rasteriser (llvmpipe) on LLVM 15 aborts its process on
// some shaders X_ITE builds for thick lines when it compiles them for the
// machine's widest vectors ("LLVM ERROR: Cannot emit physreg copy
// instruction" with AVX-512); compiled for 128-bit vectors the same shaders
// work. Normal scenes keep the driver's own choice: only after such a
// failure do the web processes started from then on get the narrower one.

namespace player {

inline constexpr const char* kDriverVectorWidthVariable = "LP_NATIVE_VECTOR_WIDTH";
inline constexpr const char* kNarrowDriverVectorWidth = "128";

// True when web processes started from now on draw with narrower vectors;
// false when they do already, or the user chose a width of their own.
bool NarrowDriverVectors();

}  // namespace player
