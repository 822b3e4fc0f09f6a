#pragma once
// The names a conversion derives from its input path.

#include <string>

namespace brasswing {

// The input path with its last 3 characters replaced by "as", whatever the
// extension is; a path ending in ".x3dz" or ".x3d.gz" (in any letter case)
// loses that whole ending instead. Empty for a path of 4 characters or fewer.
std::string SourcePathFor(const std::string& inputPath);

// The source path with its last 2 characters replaced by "swf".
std::string SwfPathFor(const std::string& sourcePath);

// The class the source declares: its file name without the last 3
// characters, made an identifier.
std::string ClassNameFor(const std::string& sourcePath);

}  // namespace brasswing
