#pragma once
// Gzip-compressed scenes are unpacked beside the input before loading.

#include <string>

namespace brasswing {

inline constexpr const char* kUnpackedSuffix = "_tmp.x3d";

// Tests the file's first two bytes. When the input is compressed, unpacks it
// to the path followed by "_tmp.x3d", replaces `inputPath` with that path and
// returns true, whether or not the unpacking succeeded.
bool UnpackIfCompressed(std::string& inputPath);

// True when the whole stream was copied. A stream that is corrupt or cut
// short leaves an empty destination, so a partial scene is never converted.
bool GunzipFile(const std::string& sourcePath, const std::string& destinationPath);

}  // namespace brasswing
