#include "picture_scale.h"

#include <pixman.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>

namespace pelorinpr {
namespace {

// Red, green, blue and alpha bytes in memory, as the picture holds them.
constexpr pixman_format_code_t kRgbaBytes =
    std::endian::native == std::endian::little ? PIXMAN_a8b8g8r8 : PIXMAN_r8g8b8a8;

// The filter averages colours weighted by their alpha, as pixman expects.
void Premultiply(Picture& picture) {
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        const unsigned alpha = picture.rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c) picture.rgba[i + c] = static_cast<std::uint8_t>((picture.rgba[i + c] * alpha + 127) / 255);
    }
}

void Unpremultiply(Picture& picture) {
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        const unsigned alpha = picture.rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            const unsigned value = alpha == 0 ? 0 : (picture.rgba[i + c] * 255U + alpha / 2) / alpha;
            picture.rgba[i + c] = static_cast<std::uint8_t>(std::min(value, 255U));
        }
    }
}

struct ImageRelease {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageRelease>;

Image Wrap(Picture& picture) {
    return Image(pixman_image_create_bits(kRgbaBytes, picture.width, picture.height,
                                          reinterpret_cast<std::uint32_t*>(picture.rgba.data()), picture.width * 4));
}

}  // namespace

Picture ScaledToFit(const Picture& picture, int longestSide) {
    const int longest = std::max(picture.width, picture.height);
    if (longest <= longestSide || picture.width <= 0 || picture.height <= 0) return picture;
    const double factor = static_cast<double>(longestSide) / longest;
    const int width = std::max(1, static_cast<int>(picture.width * factor + 0.5));
    const int height = std::max(1, static_cast<int>(picture.height * factor + 0.5));

    Picture source = picture;
    Premultiply(source);
    Picture scaled = Picture::Filled(width, height, 0, 0, 0, 0);
    const Image from = Wrap(source);
    const Image to = Wrap(scaled);
    const pixman_fixed_t stepX = pixman_double_to_fixed(static_cast<double>(picture.width) / width);
    const pixman_fixed_t stepY = pixman_double_to_fixed(static_cast<double>(picture.height) / height);
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, stepX, stepY);
    pixman_image_set_transform(from.get(), &transform);
    // The original's pixels as squares, sampled by a box as large as a pixel
    // of the result: the exact area each covers. With fewer phases a border
    // on a pixel's edge would leak a few per cent into its neighbour.
    int count = 0;
    pixman_fixed_t* parameters = pixman_filter_create_separable_convolution(
        &count, stepX, stepY, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 8, 8);
    pixman_image_set_filter(from.get(), PIXMAN_FILTER_SEPARABLE_CONVOLUTION, parameters, count);
    std::free(parameters);
    // The edges as they are, not faded towards nothing beyond them.
    pixman_image_set_repeat(from.get(), PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, from.get(), nullptr, to.get(), 0, 0, 0, 0, 0, 0, width, height);
    Unpremultiply(scaled);
    return scaled;
}

}  // namespace pelorinpr
