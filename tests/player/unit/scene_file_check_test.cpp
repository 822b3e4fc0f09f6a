// What is told of a scene file that cannot be shown, before the page tries.

#include "scene_file_check.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

using player::WhySceneFileIsUnreadable;
using testing_support::TempDir;
using testing_support::WriteFile;

// Puts one file of each kind in a temporary folder and asks why it cannot be shown; an empty
// answer means it can. Where the wording belongs to the check the exact sentence is compared,
// otherwise only that there is one.
TEST(SceneFileCheck, OnlyAReadableNonEmptyFileWithoutEntitiesGoesToThePage) {
    const TempDir dir;
    WriteFile(dir / "box.x3d", "<X3D><Scene><Shape><Box/></Shape></Scene></X3D>");
    WriteFile(dir / "empty.x3d", "");
    WriteFile(dir / "entities.x3d", "<!DOCTYPE X3D [<!ENTITY big \"big\">]><X3D/>");
    std::filesystem::create_directory(dir / "folder.x3d");
    // Opening a pipe for reading normally waits for a writer, and there is none here.
    ASSERT_EQ(::mkfifo((dir / "pipe.x3d").c_str(), 0600), 0);

    EXPECT_EQ(WhySceneFileIsUnreadable(dir / "box.x3d"), "");
    EXPECT_EQ(WhySceneFileIsUnreadable(dir / "empty.x3d"), "The file is empty.");
    EXPECT_EQ(WhySceneFileIsUnreadable(dir / "folder.x3d"), "It is a folder, not a scene file.");
    EXPECT_EQ(WhySceneFileIsUnreadable(dir / "pipe.x3d"), "It is not a regular file.");
    EXPECT_NE(WhySceneFileIsUnreadable(dir / "entities.x3d"), "");
    EXPECT_NE(WhySceneFileIsUnreadable(dir / "missing.x3d"), "");
}

}  // namespace
