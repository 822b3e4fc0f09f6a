// The previewer reloads by itself when the scene file or a file the scene
// read is saved: once per save, whichever way the editor saves, never during
// a load, and says so in its status bar. The recording component stands in
// for the player; what it says about its load is arranged per test.

#include "previewer_settings.h"

#include "tests/player/hosted/event_pump.h"
#include "tests/previewer/gui/frame_fixture.h"

#include <wx/statusbr.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pelorinpr::ID_FILE_RELOAD;
using pelorinpr::ID_FILE_RELOAD_ON_CHANGE;
using pelorinpr::WxId;
using testing_support::PumpFor;
using testing_support::PumpUntil;
using testing_support::TempDir;
using testing_support::WriteFile;

// Past the quiet time and the restore after a re-creation: a second reload
// would have begun within it.
constexpr auto kSettle = 1200ms;

// Runs a real frame against the recording component. Start writes a scene, shows it and waits for
// its load; a test then saves through ReloadsOf and gets back the paths loaded since reloads were
// last taken. Settle reads the frame's own progress flag, so it ends for a failed load as well as
// a good one, but not while the component is set to go on loading; tests that hold a load open
// pump for a fixed time instead.
class ReloadOnChange : public testing_support::PreviewerFrame {
protected:
    // The frame shows `path` (written first) with the player running and its load over.
    void Start(const std::string& path) {
        // The file is on disk before the frame hears of it, so this write is part of the starting
        // state and not a change to be reloaded.
        WriteFile(path, "<X3D/>");
        frame->SetScenePath(path);
        RunPlayer();
        Settle();
    }
    // A failed ASSERT leaves just this function: the caller goes on, with the failure recorded.
    void Settle() { ASSERT_TRUE(PumpUntil([&] { return !frame->ReloadOnChange().IsReloadInProgress(); })); }
    // The reloads that `save` gives, each as the path loaded.
    std::vector<std::string> ReloadsOf(const std::function<void()>& save) {
        // The order matters. Right after the save no reload has begun, so Settle alone would
        // return at once; the fixed pump gives the reload time to start, and Settle then waits for
        // its load to end before the list is taken.
        save();
        PumpFor(kSettle);
        Settle();
        return TakeReloads();
    }
    std::string Status() const { return frame->GetStatusBar()->GetStatusText(0).utf8_string(); }
    bool MenuChecked() const { return frame->GetMenuBar()->IsChecked(WxId(ID_FILE_RELOAD_ON_CHANGE)); }
    // Reads the value straight from the hive, past the program's own reading function, so the
    // tests see the exact bytes stored. A missing key gives nullopt.
    static std::optional<std::string> StoredSetting() {
        const auto key = platform::HiveKey::Open(platform::HiveRoot::LocalMachine,
                                                 "Software\\PelorinPr\\Pelorin Player\\Settings");
        return key ? key->QueryValue("ReloadOnChange", 100) : std::nullopt;
    }
    // How many times the avatar controller got `event`.
    static long AvatarEvents(const std::string& event) {
        // The log keeps growing during a test, so callers compare counts from before and after.
        // The slash after the event's name keeps longer names that begin alike from matching, and
        // the ending lets only calls with the value 1 count.
        const std::vector<std::string> log = recording::Log();
        return std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.starts_with("field:" + event + "/") && line.ends_with(" SetBoolValue@15(1)");
        });
    }

    // Declared before the scene path, which is built from it: members are initialised in the order
    // of their declaration.
    TempDir files;
    std::string scene = files / "scene.x3d";
};

// "Reloaded HH:MM:SS (NAME changed)".
bool SaysReloadedFor(const std::string& status, const std::string& name) {
    // The whole text has to match. The time is checked for its shape alone, since the test can't
    // know the second in which the reload ended.
    return std::regex_match(status, std::regex("Reloaded [0-2][0-9]:[0-5][0-9]:[0-5][0-9] \\(" + name + " changed\\)"));
}

// One way an editor may save. The scene and its folder come in as arguments, so a case needs no
// captures; the name marks a failure's trace.
struct SaveCase {
    const char* name;
    std::function<void(const std::string& scene, const TempDir& files)> save;
};

// The cases run one after another on the same frame, so each also shows that the watch outlived
// the way of saving before it, including a file that was replaced or missing for a while.
TEST_F(ReloadOnChange, EachWayOfSavingGivesOneReloadThatKeepsTheView) {
    const SaveCase cases[] = {
        {"written in place", [](const std::string& scene, const TempDir&) { WriteFile(scene, "<X3D>1</X3D>"); }},
        {"written five times in a row",
         [](const std::string& scene, const TempDir&) {
             // Five writes 60 ms apart take about 300 ms. They must come out as one reload, so a
             // write soon after another has to put the reload off rather than start its own.
             for (int i = 0; i < 5; ++i) {
                 WriteFile(scene, std::string("<X3D>half") + std::to_string(i));
                 PumpFor(60ms);
             }
         }},
        {"temporary file renamed over it",
         [](const std::string& scene, const TempDir& files) {
             // The rename puts a different file under the scene's name; a watch tied to the old
             // file itself would see nothing of later saves.
             WriteFile(files / "scene.x3d~", "<X3D>3</X3D>");
             fs::rename(files / "scene.x3d~", scene);
         }},
        {"deleted and re-created",
         [](const std::string& scene, const TempDir&) {
             // Here the file is away for just 50 ms, so the deletion and the new file belong to
             // one save.
             fs::remove(scene);
             PumpFor(50ms);
             WriteFile(scene, "<X3D>4</X3D>");
         }},
        {"deleted, back a while later",
         [](const std::string& scene, const TempDir&) {
             // At 700 ms the absence is much longer than the pause between two writes of one save.
             // The deletion must still give no reload of its own: the one expected comes from the
             // file's return.
             fs::remove(scene);
             PumpFor(700ms);
             WriteFile(scene, "<X3D>5</X3D>");
         }},
    };
    Start(scene);
    EXPECT_EQ(Status(), "Watching 1 file");
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the save because the log also holds the events of the start and of earlier
        // cases; the checks below look for exactly one more of each.
        const long saves = AvatarEvents("set_saveWR");
        const long restores = AvatarEvents("set_restoreWR");
        EXPECT_EQ(ReloadsOf([&] { c.save(scene, files); }), std::vector<std::string>{scene});
        EXPECT_TRUE(SaysReloadedFor(Status(), "scene.x3d")) << Status();
        EXPECT_EQ(AvatarEvents("set_saveWR"), saves + 1) << "the view saved in the old player";
        EXPECT_EQ(AvatarEvents("set_restoreWR"), restores + 1) << "and restored in the new one";
    }
    // This file lies beside the scene, so its change happens in a watched folder and has to be
    // told apart by name.
    EXPECT_TRUE(ReloadsOf([&] { WriteFile(files / "notes.txt", "x"); }).empty()) << "another file of the folder";
    // Left for last, since the scene stays deleted from here on.
    EXPECT_TRUE(ReloadsOf([&] { fs::remove(scene); }).empty()) << "a scene file gone: nothing new to show";
    EXPECT_EQ(Status(), "Waiting for scene.x3d");
}

// Removing and making again are two steps because the test looks at the waiting state between
// them.
struct FolderCase {
    const char* name;
    std::function<void(const fs::path& root)> remove;
    std::function<void(const fs::path& root)> makeAgain;
};

// With the folder gone there is nothing left at the scene's path to watch, so its return has to be
// noticed from further up, at whatever level still exists.
TEST_F(ReloadOnChange, TheScenesFolderDeletedIsWaitedForAndItsComingBackReloadsOnce) {
    // Creates the parents that are missing and accepts those already there, so it serves both a
    // wholly deleted tree and one rebuilt in part.
    const auto writeScene = [](const fs::path& folder) {
        fs::create_directories(folder);
        WriteFile(folder / "scene.x3d", "<X3D>again</X3D>");
    };
    const FolderCase cases[] = {
        {"deleted and made again", [](const fs::path& root) { fs::remove_all(root / "export/models"); },
         [&](const fs::path& root) { writeScene(root / "export/models"); }},
        {"deleted two levels up, made again a level at a time",
         [](const fs::path& root) { fs::remove_all(root / "export"); },
         [&](const fs::path& root) {
             // The upper folder stands alone for 300 ms before the lower one and the scene follow,
             // so the wait has to move down the path as its parts appear.
             fs::create_directories(root / "export");
             PumpFor(300ms);
             writeScene(root / "export/models");
         }},
        {"deleted, a finished folder renamed into its place",
         [](const fs::path& root) { fs::remove_all(root / "export"); },
         [&](const fs::path& root) {
             // The tree is finished under another name first. The single rename then brings folder
             // and scene together, with no separate creation of the scene file inside the watched
             // path.
             writeScene(root / "export.tmp/models");
             fs::rename(root / "export.tmp", root / "export");
         }},
    };
    const std::string nested = files / "export/models/scene.x3d";
    // Kept outside the export folder, so it survives each deletion and can change while the scene
    // is missing.
    const std::string texture = files / "wood.png";
    fs::create_directories(files.Path() / "export/models");
    WriteFile(texture, "png");
    // Set before the start, so the first load already names both files, one path to a line.
    recording::SetLoadedFiles(nested + "\n" + texture + "\n");
    Start(nested);
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.remove(files.Path());
        EXPECT_TRUE(PumpUntil([&] { return Status() == "Waiting for scene.x3d"; })) << Status();
        // The case's name serves as contents, so the texture gets new text each time.
        WriteFile(texture, c.name);
        PumpFor(kSettle);
        EXPECT_TRUE(TakeReloads().empty()) << "nothing to show while the scene is gone, whatever else changes";
        EXPECT_EQ(ReloadsOf([&] { c.makeAgain(files.Path()); }), std::vector<std::string>{nested});
        EXPECT_TRUE(SaysReloadedFor(Status(), "scene.x3d")) << Status();
        // A second save after the return shows that the remade folder is watched itself, and not
        // just its coming back noticed.
        EXPECT_EQ(ReloadsOf([&] { WriteFile(nested, "<X3D>saved</X3D>"); }), std::vector<std::string>{nested})
            << "watched as before";
        // Still two after each case: the watches used for waiting on upper folders must not pile
        // up.
        EXPECT_EQ(frame->ReloadOnChange().WatchedFolderCount(), 2u) << "the scene's folder and the texture's";
    }
}

// The file the link leads to is the one an editor changes, whether it saves
// through the link or to the file itself.
TEST_F(ReloadOnChange, ASceneOpenedThroughALinkReloadsWhenTheFileItLeadsToIsSaved) {
    fs::create_directories(files.Path() / "models");
    const std::string target = files / "models/real.x3d";
    const std::string link = files / "linked.x3d";
    WriteFile(target, "<X3D/>");
    // A relative target is resolved from the link's own folder, not from the working directory.
    fs::create_symlink("models/real.x3d", link);
    const SaveCase cases[] = {
        {"written to the file", [&](const std::string&, const TempDir&) { WriteFile(target, "<X3D>1</X3D>"); }},
        {"written through the link", [&](const std::string&, const TempDir&) { WriteFile(link, "<X3D>2</X3D>"); }},
        {"temporary file renamed over the file",
         [&](const std::string&, const TempDir&) {
             // The link leads to a name, so it finds the new file after the rename although the
             // old one is gone.
             WriteFile(target + "~", "<X3D>3</X3D>");
             fs::rename(target + "~", target);
         }},
    };
    // The steps of Start without its write, as the target already has its contents.
    frame->SetScenePath(link);
    RunPlayer();
    Settle();
    EXPECT_EQ(Status(), "Watching 1 file");
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is loaded by the path it was opened with, the link, while the status bar names
        // the file that changed, real.x3d.
        EXPECT_EQ(ReloadsOf([&] { c.save(link, files); }), std::vector<std::string>{link});
        EXPECT_TRUE(SaysReloadedFor(Status(), "real.x3d")) << Status();
    }
}

TEST_F(ReloadOnChange, OffNothingReloadsUntilAskedAndTheChoiceIsKeptForTheNextRun) {
    EXPECT_TRUE(MenuChecked()) << "on by default";
    Start(scene);
    EXPECT_TRUE(SendMenuCommand(ID_FILE_RELOAD_ON_CHANGE));
    EXPECT_FALSE(MenuChecked());
    EXPECT_FALSE(frame->ReloadOnChange().IsEnabled());
    EXPECT_EQ(frame->ReloadOnChange().WatchedFolderCount(), 0u) << "no watch left";
    EXPECT_EQ(Status(), "");
    // The length is given because the stored value includes its closing NUL; built from the
    // literal alone, the string would end before it and hold one byte.
    EXPECT_EQ(StoredSetting(), std::string("0\0", 2));
    EXPECT_TRUE(ReloadsOf([&] { WriteFile(scene, "<X3D>1</X3D>"); }).empty());
    EXPECT_EQ(ReloadsOf([&] { SendMenuCommand(ID_FILE_RELOAD); }), std::vector<std::string>{scene})
        << "File > Reload as before";

    // The next run starts off; turned on again it watches again.
    delete frame;
    // The new frame goes into the fixture's own pointer, which the helpers use; left pointing at
    // the deleted frame, they would read freed memory.
    frame = new pelorinpr::CMainFrame;
    ASSERT_TRUE(frame->LoadFrame());
    EXPECT_FALSE(MenuChecked());
    EXPECT_FALSE(frame->ReloadOnChange().IsEnabled());
    frame->SetScenePath(scene);
    frame->Show();
    // The control has to exist before Settle, which could otherwise find no load in progress
    // simply because none had begun.
    ASSERT_TRUE(PumpUntil([&] { return frame->m_wndView.IsControlCreated(); }));
    Settle();
    // Drops what the new frame loaded at its start, so the last check counts the save alone.
    TakeReloads();
    EXPECT_TRUE(SendMenuCommand(ID_FILE_RELOAD_ON_CHANGE));
    EXPECT_TRUE(MenuChecked());
    EXPECT_EQ(StoredSetting(), std::string("1\0", 2));
    EXPECT_EQ(Status(), "Watching 1 file");
    EXPECT_EQ(ReloadsOf([&] { WriteFile(scene, "<X3D>2</X3D>"); }), std::vector<std::string>{scene});
}

TEST_F(ReloadOnChange, AStoredValueOtherThanZeroMeansOn) {
    for (const char* stored : {"1", "yes", ""}) {
        SCOPED_TRACE(stored);
        // Written directly to the hive, since WriteReloadOnChange takes a bool and could not store
        // "yes" or an empty text.
        ASSERT_TRUE(platform::HiveKey::Create(platform::HiveRoot::LocalMachine,
                                              "Software\\PelorinPr\\Pelorin Player\\Settings")
                        ->SetValue("ReloadOnChange", stored));
        EXPECT_TRUE(pelorinpr::ReadReloadOnChange());
    }
    ASSERT_TRUE(pelorinpr::WriteReloadOnChange(false));
    EXPECT_FALSE(pelorinpr::ReadReloadOnChange());
}

TEST_F(ReloadOnChange, AFileTheSceneReadIsWatchedAndItsChangeAloneReloads) {
    fs::create_directories(files.Path() / "textures");
    const std::string texture = files / "textures/wood.png";
    const std::string proto = files / "protos.x3d";
    WriteFile(texture, "png");
    WriteFile(proto, "<X3D/>");
    // Relative and empty lines name no file for certain.
    recording::SetLoadedFiles(scene + "\n" + texture + "\n" + proto + "\nrelative.png\n\n");
    Start(scene);
    // The scene, the texture and the second X3D file; the relative and the empty line are not
    // counted.
    EXPECT_EQ(Status(), "Watching 3 files");
    // Three files but two folders, as the scene and protos.x3d lie side by side.
    EXPECT_EQ(frame->ReloadOnChange().WatchedFolderCount(), 2u);
    EXPECT_EQ(ReloadsOf([&] { WriteFile(texture, "png2"); }), std::vector<std::string>{scene});
    EXPECT_TRUE(SaysReloadedFor(Status(), "wood.png")) << Status();
    EXPECT_EQ(ReloadsOf([&] { WriteFile(proto, "<X3D>1</X3D>"); }), std::vector<std::string>{scene});
    EXPECT_TRUE(SaysReloadedFor(Status(), "protos.x3d")) << Status();
    // The file now appears in the scene's folder, which is watched, and still must not be taken
    // for the one listed by its relative name.
    EXPECT_TRUE(ReloadsOf([&] { WriteFile(files / "relative.png", "png"); }).empty());
}

TEST_F(ReloadOnChange, TheFilesAreAskedForAgainWhileTheSceneStillReadsThem) {
    Start(scene);
    EXPECT_EQ(Status(), "Watching 1 file");
    const std::string texture = files / "late.png";
    WriteFile(texture, "png");
    // The list changes after the load is over, with no reload to bring it in, so the frame has to
    // ask the player again by itself.
    recording::SetLoadedFiles(scene + "\n" + texture + "\n");
    EXPECT_TRUE(PumpUntil([&] { return Status() == "Watching 2 files"; }, 3s));
    EXPECT_EQ(ReloadsOf([&] { WriteFile(texture, "png2"); }), std::vector<std::string>{scene});
}

TEST_F(ReloadOnChange, TheSceneFileCountsFromTheMomentThePlayerRunsNotFromTheEndOfItsLoad) {
    // State 0 keeps the load running for the whole test. That rules out Start, whose Settle would
    // wait in vain for the end.
    recording::SetLoadState(0, "");
    WriteFile(scene, "<X3D/>");
    frame->SetScenePath(scene);
    RunPlayer();
    EXPECT_TRUE(PumpUntil([&] { return Status() == "Watching 1 file"; }, 2s)) << Status();
    EXPECT_TRUE(frame->ReloadOnChange().IsReloadInProgress()) << "the first load still runs";
}

TEST_F(ReloadOnChange, ChangesDuringALoadWaitForItAndThenGiveOneMoreReload) {
    Start(scene);
    // Set before the save, so that the player made by this reload stays in its load while the next
    // saves arrive.
    recording::SetLoadState(0, "");
    WriteFile(scene, "<X3D>1</X3D>");
    // A plain pump instead of ReloadsOf, which would wait for a load that isn't going to end yet.
    PumpFor(kSettle);
    EXPECT_EQ(TakeReloads(), std::vector<std::string>{scene});
    EXPECT_TRUE(frame->ReloadOnChange().IsReloadInProgress()) << "the new player still loads";
    // At 300 ms apart these saves are slower than the quiet time, so each could have started a
    // reload of its own if no load were running.
    for (int i = 0; i < 3; ++i) {
        WriteFile(scene, "<X3D>" + std::to_string(i) + "</X3D>");
        PumpFor(300ms);
    }
    EXPECT_TRUE(TakeReloads().empty()) << "no reload during a load";
    recording::SetLoadState(1, "");
    // LoadedScenes counts from the start: the first load and the reload above make two, so a third
    // entry is the reload that was waiting.
    EXPECT_TRUE(PumpUntil([&] { return LoadedScenes().size() > 2; }));
    PumpFor(kSettle);
    Settle();
    EXPECT_EQ(TakeReloads(), std::vector<std::string>{scene}) << "one for all the changes";
    EXPECT_TRUE(SaysReloadedFor(Status(), "scene.x3d")) << Status();
}

TEST_F(ReloadOnChange, AFailedLoadShowsThePlayersReasonAndLaterSavesStillReload) {
    Start(scene);
    // State 2 with a text is a failed load with its reason. The load is over all the same, so
    // ReloadsOf returns and the next save can reload.
    recording::SetLoadState(2, "scene.x3d: line 3: element X3D not closed");
    EXPECT_EQ(ReloadsOf([&] { WriteFile(scene, "<X3D>"); }), std::vector<std::string>{scene});
    EXPECT_EQ(Status(), "scene.x3d: line 3: element X3D not closed");
    // Without a reason from the player the frame falls back on its own general sentence.
    recording::SetLoadState(2, "");
    EXPECT_EQ(ReloadsOf([&] { WriteFile(scene, "<X3D"); }), std::vector<std::string>{scene});
    EXPECT_EQ(Status(), "The scene could not be loaded");
    recording::SetLoadState(1, "");
    EXPECT_EQ(ReloadsOf([&] { WriteFile(scene, "<X3D/>"); }), std::vector<std::string>{scene});
    EXPECT_TRUE(SaysReloadedFor(Status(), "scene.x3d")) << Status();
}

TEST_F(ReloadOnChange, AfterAnExternalReloadTheNewFileIsWatchedAndTheOldOneNoLonger) {
    Start(scene);
    const std::string lake = files / "lake.x3d";
    WriteFile(lake, "<X3D/>");
    // The path is handed over with a closing NUL, which is why one is added to the string.
    testing_support::SetTmpfile(lake + '\0');
    // This reload comes from a command and not from a saved file, so the status goes back to the
    // watch count and names no changed file.
    EXPECT_EQ(ReloadsOf([&] { frame->OnCommand(1026, 1026); }), std::vector<std::string>{lake});
    EXPECT_EQ(Status(), "Watching 1 file");
    // The old scene shares its folder with the new one, so the folder's watch remains and the old
    // name itself has to be forgotten.
    EXPECT_TRUE(ReloadsOf([&] { WriteFile(scene, "<X3D>1</X3D>"); }).empty());
    EXPECT_EQ(ReloadsOf([&] { WriteFile(lake, "<X3D>1</X3D>"); }), std::vector<std::string>{lake});
    EXPECT_TRUE(SaysReloadedFor(Status(), "lake.x3d")) << Status();
}

TEST_F(ReloadOnChange, ABurstOfSavesEndsWithOneReloadAndLeavesNothingBehind) {
    Start(scene);
    // The baseline is taken once the watch is running. Listing the folder opens a descriptor too,
    // but in both counts alike, so it cancels out.
    const std::size_t descriptors = static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
    // Fifty saves in two seconds: never quiet long enough for a reload.
    for (int i = 0; i < 50; ++i) {
        WriteFile(files / "scene.tmp", "<X3D>" + std::to_string(i) + "</X3D>");
        fs::rename(files / "scene.tmp", scene);
        PumpFor(40ms);
    }
    PumpFor(kSettle);
    Settle();
    EXPECT_EQ(TakeReloads(), std::vector<std::string>{scene});

    // Saves slower than the quiet time: a reload each time none is in
    // progress, and one after the last save.
    long reloadsSeen = 0;
    for (int i = 0; i < 8; ++i) {
        WriteFile(scene, "<X3D>" + std::to_string(i) + "</X3D>");
        PumpFor(250ms);
        // Taken in each round, so the check after the loop sees just what the last save still
        // gave.
        reloadsSeen += static_cast<long>(TakeReloads().size());
    }
    EXPECT_GE(reloadsSeen, 1);
    PumpFor(kSettle);
    Settle();
    EXPECT_EQ(TakeReloads().size(), 1u) << "the last save is shown";
    // With the final reload counted, eight saves may give eight reloads at most; saves made during
    // a load share one.
    EXPECT_LE(reloadsSeen + 1, 8);
    EXPECT_EQ(frame->ReloadOnChange().WatchedFolderCount(), 1u);
    // Each reload renews player and watch, so a descriptor left open by either would show here as
    // a higher count.
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator())),
              descriptors);
}

}  // namespace
