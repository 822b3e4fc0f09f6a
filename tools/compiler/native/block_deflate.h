#pragma once
// One zlib stream made of blocks compressed side by side. The input is cut
// into blocks of a fixed size, each compressed on its own with the 32 KiB
// before it as its dictionary and ended on a byte boundary, so the blocks
// join into one stream. The cut does not depend on how many threads work:
// the same input gives the same bytes on any machine. An input of one block
// is compressed whole, on the caller's thread.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

namespace native {

inline constexpr std::size_t kDeflateBlockSize = 256 * 1024;

// Compresses the bytes of `pieces`, one after another, at zlib `level` with
// at most `threads` threads, and writes the zlib stream to `out`; returns its
// size in bytes. Throws std::runtime_error when compressing or writing fails.
std::uint64_t WriteDeflated(std::span<const std::string_view> pieces, int level, unsigned threads, std::FILE* out);

// The processors this process may run on.
unsigned UsableProcessors();

}  // namespace native
