#pragma once
// How far a screenshot is from a reference picture, for scenes under
// regression tests. A pixel counts as different where its largest channel
// difference (alpha included) exceeds the threshold against every pixel of
// the other picture's 3x3 neighbourhood around it, looked at both ways: an
// edge that software rendering moves by one pixel counts for nothing, a
// colour changed or a thin line gone counts in full.

#include "picture.h"

#include <cstddef>
#include <optional>

namespace pelorinpr {

inline constexpr int kPixelDifferenceThreshold = 32;

struct PictureDifference {
    std::size_t differing = 0;  // pixels counted
    std::size_t pixels = 0;     // all of them
    // The share counted, in per cent.
    double Percent() const { return pixels == 0 ? 0.0 : 100.0 * static_cast<double>(differing) / pixels; }
    // The taken picture faded to grey, the pixels counted in pure red.
    Picture image;
};

// None when the two differ in size.
std::optional<PictureDifference> ComparePictures(const Picture& taken, const Picture& reference,
                                                 int threshold = kPixelDifferenceThreshold);

}  // namespace pelorinpr
