/*
 * Moves pictures to and from PNG files through libpng's simplified API. Reading goes in two steps,
 * header first and pixels second, because the buffer can be sized only once the header has told
 * width and height.
 */
#include "png_file.h"

#include <png.h>

namespace pelorinpr {

std::optional<Picture> ReadPng(const std::string& path, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    // Set between the two steps, this makes libpng convert whatever the file holds to four bytes
    // per pixel, the layout Picture needs.
    image.format = PNG_FORMAT_RGBA;
    Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding.
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

std::string WritePng(const std::string& path, const Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), 0, nullptr) == 0) {
        std::string error = image.message;
        png_image_free(&image);
        return error;
    }
    return {};
}

}  // namespace pelorinpr
