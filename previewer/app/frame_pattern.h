#pragma once
// The file names of a sequence of pictures: one path with a printf-style
// whole-number conversion (%d, %4d, %04d) where each frame's number goes,
// and no other %. The number is written here, never by printf: the
// pattern is the user's text.

#include <optional>
#include <string>

namespace pelorinpr {

struct FramePattern {
    std::string before;  // the text before the conversion
    std::string after;   // and after it
    int width = 0;       // the least number of digits...
    bool zeros = false;  // ...made up with zeros, else with spaces
};

// None unless `text` holds exactly one such conversion and no other %.
std::optional<FramePattern> ParseFramePattern(const std::string& text);
// The path of frame `number` (from 0 up).
std::string FramePath(const FramePattern& pattern, int number);

}  // namespace pelorinpr
