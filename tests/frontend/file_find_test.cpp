/*
 * Checks the wildcard matcher on its own and then the finder that applies it to real folders. The
 * finder is used in two steps: FindFile reports whether there is anything to read, and each
 * FindNextFile moves to an entry whose name, path and kind can then be queried.
 */
#include "platform/file_find.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

TEST(FileFind, WildcardsAreStarAndQuestionMarkOnly) {
    struct Case {
        const char* name;
        const char* wildcard;
        bool matches;
    };
    // A backslash is an ordinary character here: "sub\*" needs the backslash itself, so "subz.x3d"
    // fails. Brackets are literal too, so "a[1]*" matches "a[1]x" but not "a1x".
    const Case cases[] = {
        {"anything", "*", true},       {".hidden", "*", true},        {"", "*", true},
        {"sub\\z.x3d", "sub\\*", true}, {"subz.x3d", "sub\\*", false}, {"abc", "a?c", true},
        {"ac", "a?c", false},          {"a[1]x", "a[1]*", true},      {"a1x", "a[1]*", false},
        {"box.x3d", "*.x3d", true},    {"box.x3dz", "*.x3d", false},  {"aXbXc", "a*b*c", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::MatchesWildcard(c.name, c.wildcard), c.matches) << c.name << " ~ " << c.wildcard;
    }
}

TEST(FileFind, ListsEveryEntryWithAbsoluteNormalisedPaths) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "scenes/sub");
    WriteFile(dir / "scenes/a.x3d", "");
    // The relative target resolves against the link's own folder, so it points at scenes/sub.
    std::filesystem::create_directory_symlink("sub", dir.Path() / "scenes/link");

    const std::filesystem::path before = std::filesystem::current_path();
    // A relative pattern needs a known working directory. That is state of the whole process, so
    // it is put back before the checks.
    std::filesystem::current_path(dir.Path());
    platform::CFileFind finder;
    bool more = finder.FindFile("scenes/./sub/../*");
    std::set<std::string> paths;
    std::set<std::string> directories;
    std::set<std::string> links;
    while (more) {
        // The result says whether another entry follows, so the current one is still recorded when
        // it is false.
        more = finder.FindNextFile();
        paths.insert(finder.GetFilePath());
        if (finder.IsDirectory()) directories.insert(finder.GetFileName());
        if (finder.IsSymbolicLink()) links.insert(finder.GetFileName());
    }
    std::filesystem::current_path(before);

    const std::string root = (dir.Path() / "scenes").string();
    EXPECT_EQ(paths, (std::set<std::string>{root + "/.", root + "/..", root + "/a.x3d", root + "/link", root + "/sub"}));
    // The link counts as a directory because its target is one, and as a link as well.
    EXPECT_EQ(directories, (std::set<std::string>{".", "..", "link", "sub"}));
    EXPECT_EQ(links, std::set<std::string>{"link"});
}

TEST(FileFind, RootEntriesHaveOneSlashAndMissingFoldersFindNothing) {
    platform::CFileFind finder;
    ASSERT_TRUE(finder.FindFile("/*"));
    finder.FindNextFile();
    // Joining folder and name with a slash blindly would give two slashes at the root.
    EXPECT_EQ(finder.GetFilePath(), "/" + finder.GetFileName());

    TempDir dir;
    EXPECT_FALSE(finder.FindFile(dir / "missing/*"));
    EXPECT_FALSE(finder.FindFile(dir / "nothing-matches-*"));
}

}  // namespace
