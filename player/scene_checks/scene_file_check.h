#pragma once
// Whether a scene file can be shown at all, told before the page tries:
// the page's loader would only say that it could not read it.

#include <filesystem>
#include <string>

namespace player {

// Why the scene file at `path` cannot be read, in the author's words; ""
// when it can.
std::string WhySceneFileIsUnreadable(const std::filesystem::path& path);

}  // namespace player
