// Pictures made smaller for thumbnails: the size they get, and each pixel the
// average of the area it covers.

#include "picture_scale.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using pelorinpr::Picture;
using pelorinpr::ScaledToFit;

std::array<int, 4> Pixel(const Picture& picture, int x, int y) {
    const std::uint8_t* p = picture.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void Paint(Picture& picture, int fromX, int toX, std::array<std::uint8_t, 4> rgba) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = fromX; x < toX; ++x) std::copy(rgba.begin(), rgba.end(), picture.At(x, y));
    }
}

TEST(PictureScale, KeepsTheShapeWithinTheLongestSide) {
    const struct {
        int width, height, longest;
        int scaledWidth, scaledHeight;
    } cases[] = {
        {800, 600, 128, 128, 96},
        {600, 800, 64, 48, 64},
        {300, 300, 100, 100, 100},
        {1000, 1, 10, 10, 1},  // never thinner than a pixel
        {7, 5, 7, 7, 5},       // fits already
        {7, 5, 4096, 7, 5},    // never made larger
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " within " + std::to_string(c.longest));
        const Picture scaled = ScaledToFit(Picture::Filled(c.width, c.height, 10, 20, 30, 255), c.longest);
        EXPECT_EQ(scaled.width, c.scaledWidth);
        EXPECT_EQ(scaled.height, c.scaledHeight);
        ASSERT_EQ(scaled.rgba.size(), static_cast<std::size_t>(c.scaledWidth) * c.scaledHeight * 4);
        EXPECT_EQ(Pixel(scaled, c.scaledWidth - 1, c.scaledHeight - 1), (std::array{10, 20, 30, 255}));
    }
}

TEST(PictureScale, AveragesTheAreaEachPixelCovers) {
    // Left half red, right half blue: no colour reaches over the border.
    Picture halves = Picture::Filled(8, 4, 0, 0, 0, 255);
    Paint(halves, 0, 4, {255, 0, 0, 255});
    Paint(halves, 4, 8, {0, 0, 255, 255});
    const Picture two = ScaledToFit(halves, 2);
    ASSERT_EQ(two.width, 2);
    EXPECT_EQ(Pixel(two, 0, 0), (std::array{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(two, 1, 0), (std::array{0, 0, 255, 255}));

    // A white line one pixel wide on black fades to a quarter, not to nothing.
    Picture line = Picture::Filled(8, 8, 0, 0, 0, 255);
    Paint(line, 1, 2, {255, 255, 255, 255});
    const Picture faded = ScaledToFit(line, 2);
    ASSERT_EQ(faded.width, 2);
    for (int y = 0; y < 2; ++y) {
        EXPECT_NEAR(Pixel(faded, 0, y)[0], 64, 1);
        EXPECT_EQ(Pixel(faded, 1, y)[0], 0);
    }

    // Five pixels into two: each covers two and a half, white, black and
    // half of the white between them.
    Picture stripes = Picture::Filled(5, 1, 0, 0, 0, 255);
    for (int x : {0, 2, 4}) Paint(stripes, x, x + 1, {255, 255, 255, 255});
    const Picture mixed = ScaledToFit(stripes, 2);
    ASSERT_EQ(mixed.width, 2);
    EXPECT_NEAR(Pixel(mixed, 0, 0)[0], 153, 2);
    EXPECT_NEAR(Pixel(mixed, 1, 0)[0], 153, 2);

    // Red beside nothing: half as opaque, still red, no colour from the
    // transparent half.
    Picture beside = Picture::Filled(2, 1, 0, 255, 0, 0);
    Paint(beside, 0, 1, {255, 0, 0, 255});
    const Picture half = ScaledToFit(beside, 1);
    const auto pixel = Pixel(half, 0, 0);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_NEAR(pixel[3], 128, 1);
}

}  // namespace
