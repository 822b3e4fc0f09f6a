// The comparison of a screenshot with its reference, on tiny pictures: what
// counts as different, what is the one-pixel noise of software rendering,
// and the PNG files it reads and writes.

#include "picture_difference.h"
#include "png_file.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using pelorinpr::ComparePictures;
using pelorinpr::Picture;

// 8x8 blue with a red square from (2, 2) to (5, 5).
Picture Square(int shift = 0) {
    Picture picture = Picture::Filled(8, 8, 0, 0, 255, 255);
    for (int y = 2; y <= 5; ++y) {
        for (int x = 2 + shift; x <= 5 + shift; ++x) {
            std::uint8_t* pixel = picture.At(x, y);
            pixel[0] = 255;
            pixel[2] = 0;
        }
    }
    return picture;
}

TEST(PictureDifference, CountsRealChangesAndNotOnePixelNoise) {
    const Picture reference = Square();
    Picture greener = Square();
    greener.At(3, 3)[1] = 200;
    Picture slightlyOff = Square();
    slightlyOff.At(3, 3)[0] = 255 - 32;  // at the threshold, not beyond
    Picture halfTransparent = Square();
    halfTransparent.At(0, 0)[3] = 128;
    Picture lineThere = Square();
    for (int x = 0; x < 8; ++x) lineThere.At(x, 7)[1] = 255;
    const struct {
        const char* name;
        Picture taken;
        Picture reference;
        std::size_t differing;
    } cases[] = {
        {"same", reference, reference, 0},
        {"edge moved by one pixel", Square(1), reference, 0},
        {"within the threshold", slightlyOff, reference, 0},
        {"one pixel's colour changed", greener, reference, 1},
        {"alpha changed", halfTransparent, reference, 1},
        // The two columns the square left and the two it took, but for the
        // corners of the inner ones, which lie within a pixel of the old colour.
        {"edge moved by two pixels", Square(2), reference, 12},
        {"a thin line missing", reference, lineThere, 8},
        {"a thin line added", lineThere, reference, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto difference = ComparePictures(c.taken, c.reference);
        ASSERT_TRUE(difference);
        EXPECT_EQ(difference->differing, c.differing);
        EXPECT_EQ(difference->pixels, 64U);
        EXPECT_DOUBLE_EQ(difference->Percent(), 100.0 * c.differing / 64);
    }
}

TEST(PictureDifference, MarksTheCountedPixelsInRedAndRefusesOtherSizes) {
    Picture greener = Square();
    greener.At(3, 3)[1] = 200;
    const auto difference = ComparePictures(greener, Square());
    ASSERT_TRUE(difference);
    ASSERT_EQ(difference->image.width, 8);
    const auto red = [](const std::uint8_t* p) { return p[0] == 255 && p[1] == 0 && p[2] == 0 && p[3] == 255; };
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) EXPECT_EQ(red(difference->image.At(x, y)), x == 3 && y == 3) << x << "," << y;
    }
    EXPECT_FALSE(ComparePictures(Picture::Filled(8, 7, 0, 0, 0, 255), Square()));
}

TEST(PngFile, WritesAndReadsBackEveryChannel) {
    testing_support::TempDir dir;
    Picture picture = Square();
    picture.At(0, 0)[3] = 0;
    picture.At(1, 0)[3] = 77;
    const std::string path = dir / "square.png";
    ASSERT_EQ(pelorinpr::WritePng(path, picture), "");
    std::string error;
    const auto read = pelorinpr::ReadPng(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->width, 8);
    EXPECT_EQ(read->height, 8);
    EXPECT_EQ(read->rgba, picture.rgba);

    testing_support::WriteFile(dir / "text.png", "not a picture");
    for (const std::string& bad : {dir / "text.png", dir / "missing.png"}) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_FALSE(pelorinpr::ReadPng(bad, error));
        EXPECT_NE(error, "");
    }
}

}  // namespace
