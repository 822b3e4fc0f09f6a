#pragma once
// Where a picture may go. It replaces what is at its path as a whole (written
// beside it, then renamed over it): that may be a picture from before, but
// never the scene itself, nor a device, a FIFO or a folder that happens to
// have the name.

#include <string>

namespace pelorinpr {

// "" when a picture may replace what is at `out` (a regular file that is not
// the scene, or nothing yet), else the one-line reason it may not. The scene
// counts as the same file under any name: a link of either kind, another path.
std::string ScreenshotTargetRefusal(const std::string& out, const std::string& scenePath);

}  // namespace pelorinpr
