/*
 * Builds a picture of one colour by appending the same four bytes per pixel, into storage reserved
 * beforehand in one go.
 */
#include "picture.h"

namespace pelorinpr {

Picture Picture::Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Picture picture{width, height, {}};
    picture.rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) picture.rgba.insert(picture.rgba.end(), {r, g, b, a});
    return picture;
}

}  // namespace pelorinpr
