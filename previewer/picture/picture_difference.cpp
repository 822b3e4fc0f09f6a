/*
 * Compares two pictures of equal size pixel by pixel and draws the result as it counts. A pixel is
 * tested against the 3x3 block around its place in the other picture, first taken against
 * reference, then the reverse.
 */
#include "picture_difference.h"

#include <algorithm>
#include <cstdlib>

namespace pelorinpr {
namespace {

int LargestChannelDifference(const std::uint8_t* a, const std::uint8_t* b) {
    int largest = 0;
    for (int channel = 0; channel < 4; ++channel) largest = std::max(largest, std::abs(a[channel] - b[channel]));
    return largest;
}

// True when `pixel` is more than `threshold` from each pixel of `other`
// within one step of (x, y).
bool FarFromNeighbourhood(const std::uint8_t* pixel, const Picture& other, int x, int y, int threshold) {
    // The block is clipped at the borders: a corner pixel meets four neighbours at most, an edge
    // pixel six.
    for (int ny = std::max(0, y - 1); ny <= std::min(other.height - 1, y + 1); ++ny) {
        for (int nx = std::max(0, x - 1); nx <= std::min(other.width - 1, x + 1); ++nx) {
            if (LargestChannelDifference(pixel, other.At(nx, ny)) <= threshold) return false;
        }
    }
    return true;
}

}  // namespace

std::optional<PictureDifference> ComparePictures(const Picture& taken, const Picture& reference, int threshold) {
    if (taken.width != reference.width || taken.height != reference.height) return std::nullopt;
    PictureDifference difference;
    difference.pixels = static_cast<std::size_t>(taken.width) * taken.height;
    difference.image = Picture::Filled(taken.width, taken.height, 0, 0, 0, 255);
    for (int y = 0; y < taken.height; ++y) {
        for (int x = 0; x < taken.width; ++x) {
            const std::uint8_t* seen = taken.At(x, y);
            std::uint8_t* shown = difference.image.At(x, y);
            // One direction is not enough. Where a one-pixel line is gone from the taken picture,
            // its background matches the reference beside the line, and just the reverse test
            // notices.
            const bool differs = FarFromNeighbourhood(seen, reference, x, y, threshold) ||
                                 FarFromNeighbourhood(reference.At(x, y), taken, x, y, threshold);
            if (differs) {
                ++difference.differing;
                shown[0] = 255;
                shown[1] = 0;
                shown[2] = 0;
                continue;
            }
            // Light grey, so that red stands out wherever it is.
            const int grey = 160 + (seen[0] * 30 + seen[1] * 59 + seen[2] * 11) * 95 / 25500;
            // The weights add up to 100, so the grey runs from 160 for black to 255 for white;
            // pure red gives 160 + 28 = 188.
            shown[0] = shown[1] = shown[2] = static_cast<std::uint8_t>(grey);
        }
    }
    return difference;
}

}  // namespace pelorinpr
