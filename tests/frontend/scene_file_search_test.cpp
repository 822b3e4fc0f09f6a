/*
 * Exercises the folder scan on real directory trees: MakeSearchPattern turns a folder name into a
 * pattern, and CollectSceneFiles appends the paths that match it to the caller's list. The fixture
 * builds one tree in a temporary folder, and its tests compare the scan either with a hand-written
 * set of names or with the system's own listing of the folder. The order of a directory listing is
 * unspecified, so the set comparisons sort both sides, while the order test keeps the sequence as
 * it came.
 */
#include "converter/frontend/scene_file_search.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(SceneFileSearch, PatternGetsSlashUnlessTheFolderEndsInOne) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "/*"},
        {"/scenes", "/scenes/*"},
        {"/scenes/", "/scenes/*"},
        {"C:\\scenes\\", "C:\\scenes\\*"},
        {"C:\\scenes", "C:\\scenes/*"},
        {"relative", "relative/*"},
        {"/", "/*"},
    };
    for (const auto& [folder, pattern] : cases) EXPECT_EQ(brasswing::MakeSearchPattern(folder), pattern) << folder;
}

// A tree with every kind of entry the scan treats differently.
class SceneTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The recursive test expects no scenes from .svn, old-svn-copy, sub/svnx or "trail.", but
        // does expect them from SVN: the match on "svn" is case-sensitive and applies anywhere in
        // a folder's name. The folder dir.x3d must not be listed itself, though its inner file
        // must.
        for (const char* folder : {"dir.x3d", ".svn", "old-svn-copy", "SVN", "sub/deeper", "sub/svnx", "trail."}) {
            fs::create_directories(root / folder);
        }
        // modelx3d and x3d have no dot and still count, because the last three characters decide,
        // in either case. a.x3dz and a.x3d.gz end differently and are left out.
        for (const char* file : {"Model.X3D", "modelx3d", "x3d", "a.x3dz", "a.x3d.gz", "notes.txt", "dir.x3d/inner.x3d",
                                 ".svn/hidden.x3d", "old-svn-copy/c.x3d", "SVN/d.x3d", "sub/e.x3d", "sub/deeper/f.x3d",
                                 "sub/svnx/g.x3d", "trail./t.x3d"}) {
            WriteFile((root / file).string(), "");
        }
        // The loop link leads back to the root, so a scan that followed folder links would keep
        // descending into itself, and linked-sub would list the files of sub twice. A link to a
        // file is listed like a file.
        fs::create_directory_symlink(".", root / "loop");
        fs::create_directory_symlink("sub", root / "linked-sub");
        fs::create_symlink("sub/e.x3d", root / "link.x3d");
    }

    std::vector<std::string> Collect(bool recurse) const {
        std::list<std::string> found;
        brasswing::CollectSceneFiles(found, brasswing::MakeSearchPattern(root.string()), recurse);
        return {found.begin(), found.end()};
    }

    std::vector<std::string> Paths(std::initializer_list<const char*> names) const {
        std::vector<std::string> paths;
        for (const char* name : names) paths.push_back((root / name).string());
        // Sorting here lets callers name the files in whatever order reads best.
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    static std::vector<std::string> Sorted(std::vector<std::string> paths) {
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    TempDir dir;
    // Initialised from dir, so it must stay declared after it.
    fs::path root = dir.Path() / "scenes";
};

TEST_F(SceneTree, FindsNamesEndingInX3dInThisFolderOnlyWithoutRecursion) {
    EXPECT_EQ(Sorted(Collect(false)), Paths({"Model.X3D", "link.x3d", "modelx3d", "x3d"}));
}

TEST_F(SceneTree, RecursionSkipsSvnFoldersAndLinkedFoldersAndTerminates) {
    EXPECT_EQ(Sorted(Collect(true)), Paths({"Model.X3D", "SVN/d.x3d", "dir.x3d/inner.x3d", "link.x3d", "modelx3d",
                                            "sub/deeper/f.x3d", "sub/e.x3d", "x3d"}));
}

// Depth first, in the order the system lists each folder: every top-level
// entry's files form one block, and the blocks follow the folder's listing.
TEST_F(SceneTree, KeepsTheSystemsOrderDepthFirst) {
    std::vector<std::string> listing;
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) listing.push_back(entry.path().filename());
    std::vector<std::string> blocks;
    for (const std::string& path : Collect(true)) {
        const std::string top = fs::path(path).lexically_relative(root).begin()->string();
        // Consecutive paths under one top-level entry collapse into one block: sub/e.x3d followed
        // by sub/deeper/f.x3d adds "sub" once. If another entry's files came in between, "sub"
        // would appear twice and the comparison below would fail.
        if (blocks.empty() || blocks.back() != top) blocks.push_back(top);
    }
    std::vector<std::string> expected;
    // Entries that yield no scene, such as notes.txt, are dropped from the listing, and copy_if
    // keeps the others in their order.
    std::copy_if(listing.begin(), listing.end(), std::back_inserter(expected),
                 [&](const std::string& name) { return std::find(blocks.begin(), blocks.end(), name) != blocks.end(); });
    EXPECT_EQ(blocks, expected);
}

TEST(SceneFileSearch, AppendsAtTheTailAndLeavesTheListAloneWhenTheFolderIsMissing) {
    TempDir dir;
    WriteFile(dir / "a.x3d", "");
    std::list<std::string> found{"kept"};
    brasswing::CollectSceneFiles(found, dir / "missing/*", true);
    EXPECT_EQ(found, std::list<std::string>{"kept"});
    brasswing::CollectSceneFiles(found, dir / "*", true);
    brasswing::CollectSceneFiles(found, dir / "*", true);
    EXPECT_EQ(found, (std::list<std::string>{"kept", dir / "a.x3d", dir / "a.x3d"})) << "no de-duplication";
}

// A backslash is an ordinary character here: "scenes\" names the entries of
// the parent folder that begin with "scenes\", not the folder "scenes".
TEST(SceneFileSearch, BackslashIsPartOfTheName) {
    TempDir dir;
    fs::create_directory(dir.Path() / "scenes");
    // This file would be found if the backslash were taken as a folder separator.
    WriteFile(dir / "scenes/inside.x3d", "");
    WriteFile(dir / "scenes\\named.x3d", "");
    std::list<std::string> found;
    brasswing::CollectSceneFiles(found, brasswing::MakeSearchPattern(dir / "scenes\\"), true);
    EXPECT_EQ(found, std::list<std::string>{dir / "scenes\\named.x3d"});
}

TEST(SceneFileSearch, RelativeFolderGivesAbsolutePaths) {
    TempDir dir;
    fs::create_directories(dir.Path() / "scenes/sub");
    WriteFile(dir / "scenes/a.x3d", "");
    const fs::path before = fs::current_path();
    // From scenes/sub the folder ".." is scenes. The working folder belongs to the whole process,
    // so it is put back before the check and before dir is destroyed.
    fs::current_path(dir.Path() / "scenes/sub");
    std::list<std::string> found;
    brasswing::CollectSceneFiles(found, brasswing::MakeSearchPattern(".."), false);
    fs::current_path(before);
    EXPECT_EQ(found, std::list<std::string>{dir / "scenes/a.x3d"});
}

}  // namespace
