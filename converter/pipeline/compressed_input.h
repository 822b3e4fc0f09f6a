#pragma once
// Gzip-compressed scenes are unpacked beside the input before loading.

#include <cstdint>
#include <string>

namespace brasswing {

inline constexpr const char* kUnpackedSuffix = "_tmp.x3d";

// What a compressed scene may unpack to: at most 1,000 times its compressed
// size (never less than 1 MiB) and never more than 4 GiB. Deflate reaches
// little beyond 1,000:1 even on a single repeated byte, so only a bomb goes
// over the ratio; the cap keeps a large archive from filling the disk.
inline constexpr std::uint64_t kMaxInflationRatio = 1000;
inline constexpr std::uint64_t kMinUnpackedLimit = std::uint64_t{1} << 20;
inline constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{4} << 30;
std::uint64_t UnpackedSizeLimit(std::uint64_t compressedSize);

// Tests the file's first two bytes. When the input is compressed, unpacks it
// to the path followed by "_tmp.x3d", replaces `inputPath` with that path and
// returns true, whether or not the unpacking succeeded. Why it did not is
// left in `failure` (empty when it did, or when the temporary file could not
// be made: its load then says why).
bool UnpackIfCompressed(std::string& inputPath, std::string* failure = nullptr);

// True when the whole stream was copied. A stream that is corrupt, cut short
// or over the size limit leaves an empty destination, so a partial scene is
// never converted; `failure` then says why.
bool GunzipFile(const std::string& sourcePath, const std::string& destinationPath, std::string* failure = nullptr);

}  // namespace brasswing
