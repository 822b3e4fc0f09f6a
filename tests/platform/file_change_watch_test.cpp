// Changes to watched files as editors save them: in place, through a
// temporary file renamed over the old one, by deleting and re-creating, in
// several writes; other files in the same folder stay quiet.

#include "platform/file_change_watch.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using platform::FileChangeWatch;
using testing_support::TempDir;
using testing_support::WriteFile;

// Every test starts with an open watch that has no files set yet, and with scene and other already
// on disk, so those first writes count as no change. A test calls Watch, touches files, then reads
// Changes(), which hands over what has gathered and leaves nothing behind for the next call.
class FileChanges : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        watch = FileChangeWatch::Open(error);
        ASSERT_TRUE(watch) << error;
        WriteFile(scene, "<X3D/>");
        WriteFile(other, "x");
    }
    std::vector<fs::path> Changes() { return watch->TakeChanges(); }
    // Counts the entries of /proc/self/fd. The listing itself holds a descriptor open, so the
    // number is good only for comparing with another count taken the same way.
    static std::size_t OpenDescriptors() {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
    }

    TempDir dir;
    std::string scene = dir / "scene.x3d";
    std::string other = dir / "notes.txt";
    std::unique_ptr<FileChangeWatch> watch;
};

struct SaveCase {
    const char* name;
    std::function<void(const std::string& file, const TempDir& dir)> save;
};

TEST_F(FileChanges, EverySaveOfAWatchedFileIsReportedOnceAndOtherFilesNot) {
    // The cases share one Watch call and run in order on the same file: "back after deletion"
    // needs the file that "deleted" left missing.
    const SaveCase cases[] = {
        {"in place", [](const std::string& file, const TempDir&) { WriteFile(file, "<X3D>1</X3D>"); }},
        {"several writes",
         [](const std::string& file, const TempDir&) {
             // The truncation and five flushed writes all come before the one Changes() call, and
             // have to come out as a single path.
             std::ofstream out(file, std::ios::trunc);
             for (int i = 0; i < 5; ++i) out << "<X3D>" << i << "</X3D>" << std::flush;
         }},
        {"temporary file renamed over it",
         [](const std::string& file, const TempDir& dir) {
             // The temporary file lies in the watched folder too, so its own creation and
             // departure must go unreported; what counts is the name it lands on.
             WriteFile(dir / ".scene.x3d.swp", "<X3D>2</X3D>");
             fs::rename(dir / ".scene.x3d.swp", file);
         }},
        {"deleted and re-created",
         [](const std::string& file, const TempDir&) {
             fs::remove(file);
             WriteFile(file, "<X3D>3</X3D>");
         }},
        {"deleted", [](const std::string& file, const TempDir&) { fs::remove(file); }},
        {"back after deletion", [](const std::string& file, const TempDir&) { WriteFile(file, "<X3D>4</X3D>"); }},
        {"moved away and back",
         [](const std::string& file, const TempDir& dir) {
             fs::rename(file, dir / "scene.bak");
             fs::rename(dir / "scene.bak", file);
         }},
    };
    ASSERT_EQ(watch->Watch({scene}), 1u);
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.save(scene, dir);
        EXPECT_EQ(Changes(), std::vector<fs::path>{scene});
        // The same file, other files of its folder, a file of that name elsewhere.
        WriteFile(other, c.name);
        fs::create_directories(dir / "sub");
        WriteFile(dir / "sub/scene.x3d", c.name);
        EXPECT_TRUE(Changes().empty());
    }
}

TEST_F(FileChanges, TheFdIsReadableOnlyWhileChangesWait) {
    watch->Watch({scene});
    // poll rewrites revents on each call, so one pollfd serves all three. A time of 0 asks for the
    // state at this moment, 1000 allows the event up to a second.
    pollfd waiting{watch->WaitableFd(), POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, 0), 0);
    WriteFile(scene, "<X3D>1</X3D>");
    EXPECT_EQ(::poll(&waiting, 1, 1000), 1);
    EXPECT_EQ(Changes().size(), 1u);
    // Taking the changes must also drain the descriptor; left readable, it would wake a poll loop
    // again and again for nothing.
    EXPECT_EQ(::poll(&waiting, 1, 0), 0);
}

TEST_F(FileChanges, AnotherSetReplacesTheWatchedOne) {
    fs::create_directories(dir / "textures");
    const std::string texture = dir / "textures/wood.png";
    WriteFile(texture, "png");
    // Four paths give three files, since textures/../scene.x3d is scene again. Scene and other
    // share a folder and the texture has its own, hence two folder watches.
    EXPECT_EQ(watch->Watch({scene, other, texture, dir / "textures/../scene.x3d"}), 3u) << "one file, one watch";
    EXPECT_EQ(watch->WatchedFolderCount(), 2u) << "one watch per folder";
    WriteFile(texture, "png2");
    WriteFile(scene, "<X3D>1</X3D>");
    // Changes come in the order they happened: the texture was written first and is expected
    // first, though scene stands before it in the Watch call.
    EXPECT_EQ(Changes(), (std::vector<fs::path>{texture, scene}));

    // After an external reload names a new file, only that one counts.
    const std::string next = dir / "textures/next.x3d";
    WriteFile(next, "<X3D/>");
    EXPECT_EQ(watch->Watch({next}), 1u);
    EXPECT_EQ(watch->WatchedFolderCount(), 1u);
    // The scene's folder is no longer watched, while the texture still shares a watched folder
    // with next and has to be told apart by name.
    WriteFile(scene, "<X3D>2</X3D>");
    WriteFile(texture, "png3");
    WriteFile(next, "<X3D>2</X3D>");
    EXPECT_EQ(Changes(), std::vector<fs::path>{next});

    EXPECT_EQ(watch->Watch({}), 0u);
    EXPECT_EQ(watch->WatchedFolderCount(), 0u);
    WriteFile(next, "<X3D>3</X3D>");
    EXPECT_TRUE(Changes().empty());
}

TEST_F(FileChanges, RelativePathsCountFromTheWorkingFolderAndAMissingFolderIsWaitedFor) {
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());
    // Three paths go in and two count: the empty one is dropped, while the file in a folder that
    // does not exist is accepted.
    EXPECT_EQ(watch->Watch({"scene.x3d", "missing/scene.x3d", ""}), 2u);
    // Going back before the first write shows that names are resolved when Watch is called, not
    // when changes are read.
    fs::current_path(before);
    WriteFile(scene, "<X3D>1</X3D>");
    EXPECT_EQ(Changes(), std::vector<fs::path>{scene});
    fs::create_directories(dir / "missing");
    WriteFile(dir / "missing/scene.x3d", "<X3D/>");
    EXPECT_EQ(Changes(), std::vector<fs::path>{dir / "missing/scene.x3d"});
}

// One step of what an exporter does to the folders, and whether the watched
// file counts as changed by it.
struct Step {
    std::function<void(const fs::path& root)> act;
    bool changed;
};
struct FolderCase {
    const char* name;
    const char* file;  // below the case's own folder
    std::vector<Step> steps;
};

// Creates missing parents as well, so one call can bring back a whole chain such as export/a/b.
void MakeFolder(const fs::path& folder) { fs::create_directories(folder); }
void Write(const fs::path& file) { WriteFile(file, "<X3D>new</X3D>"); }

TEST_F(FileChanges, AFolderDeletedOrReplacedIsFollowedBackAndItsFileCountsWhenItComes) {
    const FolderCase cases[] = {
        {"deleted, then made again with its file",
         "out/scene.x3d",
         {{[](const fs::path& root) { fs::remove_all(root / "out"); }, true},
          // The folder above, while it stands in, reports nothing of its own.
          {[](const fs::path& root) { Write(root / "scene.x3d"); }, false},
          {[](const fs::path& root) { MakeFolder(root / "out"); }, false},
          {[](const fs::path& root) { Write(root / "out/scene.x3d"); }, true}}},
        {"deleted and made again before the watch saw it go",
         "out/scene.x3d",
         {{[](const fs::path& root) {
               // Changes() is read after the step, when another folder already stands under the
               // old name; loss and return count as one change.
               fs::remove_all(root / "out");
               MakeFolder(root / "out");
               Write(root / "out/scene.x3d");
           },
           true}}},
        {"nested: gone three levels up, made again one level at a time",
         "export/a/b/scene.x3d",
         {{[](const fs::path& root) { fs::remove_all(root / "export"); }, true},
          {[](const fs::path& root) { MakeFolder(root / "export"); }, false},
          {[](const fs::path& root) { MakeFolder(root / "export/a"); }, false},
          {[](const fs::path& root) { Write(root / "export/a/scene.x3d"); }, false},
          {[](const fs::path& root) { MakeFolder(root / "export/a/b"); }, false},
          {[](const fs::path& root) { Write(root / "export/a/b/scene.x3d"); }, true}}},
        {"nested: made again all at once",
         "export/a/b/scene.x3d",
         {{[](const fs::path& root) { fs::remove_all(root / "export"); }, true},
          {[](const fs::path& root) {
               // Three folders and the file appear within one step, so the file has to be found
               // already lying there once its folder is followed.
               MakeFolder(root / "export/a/b");
               Write(root / "export/a/b/scene.x3d");
           },
           true}}},
        {"deleted, a finished folder renamed in",
         "export/a/scene.x3d",
         {{[](const fs::path& root) {
               // Built under another name, the file is not the watched one yet. The later rename
               // moves the folder above it and does not touch the file, which must count all the
               // same.
               MakeFolder(root / "export.tmp/a");
               Write(root / "export.tmp/a/scene.x3d");
           },
           false},
          {[](const fs::path& root) { fs::remove_all(root / "export"); }, true},
          {[](const fs::path& root) { fs::rename(root / "export.tmp", root / "export"); }, true}}},
        {"moved aside, a finished folder renamed in",
         "out/scene.x3d",
         {{[](const fs::path& root) {
               MakeFolder(root / "out.tmp");
               Write(root / "out.tmp/scene.x3d");
           },
           false},
          // The file goes with its folder.
          {[](const fs::path& root) { fs::rename(root / "out", root / "out.old"); }, true},
          // The old folder, under its new name, is no longer the watched one.
          {[](const fs::path& root) { Write(root / "out.old/scene.x3d"); }, false},
          {[](const fs::path& root) { fs::rename(root / "out.tmp", root / "out"); }, true}}},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case; Watch points the shared watch at it and drops the previous case's
        // file.
        const TempDir root;
        const fs::path file = root.Path() / c.file;
        MakeFolder(file.parent_path());
        WriteFile(file, "<X3D/>");
        ASSERT_EQ(watch->Watch({file}), 1u);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            c.steps[i].act(root.Path());
            EXPECT_EQ(Changes(), c.steps[i].changed ? std::vector<fs::path>{file} : std::vector<fs::path>{});
            EXPECT_EQ(watch->WatchedFileCount(), 1u) << "followed all along";
        }
        // Watched as before the folder went: one watch, on the file's own folder.
        WriteFile(file, "<X3D>saved</X3D>");
        EXPECT_EQ(Changes(), std::vector<fs::path>{file});
        // Whatever folder stood in for the missing one must have been let go, so a file of the
        // same name in root reports nothing.
        EXPECT_EQ(watch->WatchedFolderCount(), 1u);
        Write(root.Path() / "scene.x3d");
        EXPECT_TRUE(Changes().empty());
    }
}

TEST_F(FileChanges, FilesOfAFolderThatGoesAreFollowedFromTheFolderAboveWithNoWatchOfTheirOwn) {
    fs::create_directories(dir / "textures");
    const std::string texture = dir / "textures/wood.png";
    WriteFile(texture, "png");
    watch->Watch({scene, texture});
    // Taken while both folders are watched, the state the test returns to at its end, so the two
    // counts must match.
    const std::size_t descriptors = OpenDescriptors();
    fs::remove_all(dir / "textures");
    EXPECT_EQ(Changes(), std::vector<fs::path>{texture});
    EXPECT_EQ(watch->WatchedFolderCount(), 1u) << "the scene's folder serves both";
    EXPECT_EQ(watch->WatchedFileCount(), 2u);
    WriteFile(scene, "<X3D>1</X3D>");
    EXPECT_EQ(Changes(), std::vector<fs::path>{scene});
    fs::create_directories(dir / "textures");
    WriteFile(texture, "png2");
    EXPECT_EQ(Changes(), std::vector<fs::path>{texture});
    EXPECT_EQ(watch->WatchedFolderCount(), 2u);
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(FileChanges, ABurstOfSavesGivesOneChangeAndNoGrowth) {
    watch->Watch({scene, other});
    const std::size_t descriptors = OpenDescriptors();
    for (int i = 0; i < 50; ++i) {
        WriteFile(dir / "scene.tmp", std::to_string(i));
        fs::rename(dir / "scene.tmp", scene);
        // Setting the same files again must keep what is pending: this call follows the last
        // rename too, and the change is still expected below.
        watch->Watch({scene, other});
    }
    EXPECT_EQ(Changes(), std::vector<fs::path>{scene});
    EXPECT_EQ(watch->WatchedFolderCount(), 1u);
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

}  // namespace
