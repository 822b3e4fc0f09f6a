// A picture taken at the view's size made small enough for a thumbnail, in
// place, for a player that cannot write it smaller itself.

#include "thumbnail.h"

#include "png_file.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pelorinpr::Picture;
namespace fs = std::filesystem;

// FitThumbnail replaces the file at the path it is given and returns an empty string on success,
// otherwise the message.
TEST(Thumbnail, FitsThePictureInPlaceOrRemovesIt) {
    testing_support::TempDir dir;
    const std::string path = dir / "thumbnail.png";
    Picture taken = Picture::Filled(400, 300, 0, 0, 255, 255);
    // Clearing the blue channel turns the left 200 columns black, so the corners checked later
    // show that the picture was scaled and not cropped or mirrored.
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 200; ++x) taken.At(x, y)[2] = 0;
    }
    ASSERT_EQ(pelorinpr::WritePng(path, taken), "");

    ASSERT_EQ(pelorinpr::FitThumbnail(path, 64), "");
    std::string error;
    const auto fitted = pelorinpr::ReadPng(path, error);
    ASSERT_TRUE(fitted) << error;
    // The longer side, 400, becomes 64, and the height follows as 300 * 64 / 400 = 48.
    EXPECT_EQ(fitted->width, 64);
    EXPECT_EQ(fitted->height, 48);
    EXPECT_EQ(fitted->At(0, 0)[2], 0) << "the black half";
    EXPECT_EQ(fitted->At(63, 47)[2], 255) << "the blue half";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1) << "nothing beside it";

    // Read before the second call, so a needless rewrite would show as a newer time.
    const auto written = fs::last_write_time(path);
    EXPECT_EQ(pelorinpr::FitThumbnail(path, 64), "") << "fits already";
    EXPECT_EQ(fs::last_write_time(path), written) << "left as it is";

    // A file that can't be read as a picture is deleted as well as reported.
    testing_support::WriteFile(path, "not a picture");
    EXPECT_NE(pelorinpr::FitThumbnail(path, 64).find("no thumbnail: cannot read the picture taken"), std::string::npos);
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
