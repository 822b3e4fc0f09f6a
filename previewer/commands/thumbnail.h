#pragma once
// The pictures file managers show for scene files: a screenshot run of
// --thumbnail, whose scene is looked at before anything is drawn and whose
// picture is made small enough as it is written.

#include <string>

namespace pelorinpr {

// "" when the scene may be drawn for a thumbnail, else why not: a file
// larger than kThumbnailLargestScene is not read at all.
std::string ThumbnailSceneRefusal(const std::string& scenePath);

// Scales the PNG at `path` down until neither side is longer than `size`,
// replacing the file in one step, for a player that writes pictures only as
// shown. "" when it fits, else why not, the file removed.
std::string FitThumbnail(const std::string& path, int size);

}  // namespace pelorinpr
