// Scenes opened from the File menu, from Open Recent and by a drop: each is
// shown, titled, stored where an external reload reads it and watched, as an
// external reload naming it would; the recent files are kept for the next
// run. The recording component stands in for the player.

#include "file_commands.h"
#include "recent_files.h"

#include "tests/player/hosted/event_pump.h"
#include "tests/previewer/gui/frame_fixture.h"

#include <wx/dnd.h>
#include <wx/statusbr.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace pelorinpr;
using testing_support::PumpFor;
using testing_support::PumpUntil;
using testing_support::TempDir;
using testing_support::WriteFile;

class FileCommands : public testing_support::PreviewerFrame {
protected:
    std::string Scene(const std::string& name) {
        const std::string path = files / name;
        WriteFile(path, "<X3D/>");
        return path;
    }
    // The reloads that `action` gives once changes have settled, each as the path loaded.
    std::vector<std::string> ReloadsOf(const std::function<void()>& action) {
        action();
        // Past the quiet time after a save and the restore after a re-creation.
        PumpFor(1200ms);
        EXPECT_TRUE(PumpUntil([&] { return !frame->ReloadOnChange().IsReloadInProgress(); }));
        return TakeReloads();
    }
    std::vector<std::string> RecentMenuTexts() const {
        wxMenu* menu = frame->GetMenuBar()->FindItem(kRecentFilesMenuId)->GetSubMenu();
        std::vector<std::string> texts;
        for (wxMenuItem* item : menu->GetMenuItems()) texts.push_back(item->GetItemLabel().utf8_string());
        return texts;
    }
    static std::string StoredScenePath() {
        const auto value = testing_support::ConfigKey()->QueryValue("tmpfile", 4096);
        return value ? *value : "(none)";
    }

    TempDir files;
};

TEST_F(FileCommands, OpenedSceneIsShownTitledStoredWatchedAndHeadsTheRecentFiles) {
    const std::string park = Scene("park.x3d");
    const struct {
        const char* way;
        std::function<void(const std::string& path)> open;
    } cases[] = {
        {"File > Open", [&](const std::string& path) { OpenScene(*frame, path); }},
        {"drop",
         [&](const std::string& path) {
             auto* target = dynamic_cast<wxFileDropTarget*>(frame->GetDropTarget());
             ASSERT_NE(target, nullptr);
             wxArrayString dropped;
             dropped.Add(wxString::FromUTF8(path));
             EXPECT_TRUE(target->OnDropFiles(10, 10, dropped));
         }},
        {"File > Open Recent",
         [&](const std::string& path) {
             // Opened once before, now second in the list: its item names it.
             OpenScene(*frame, path);
             OpenScene(*frame, park);
             TakeReloads();
             ASSERT_EQ(RecentMenuTexts().at(1), "&2 " + path);
             wxCommandEvent second(wxEVT_MENU, kWxRecentFileFirst + 1);
             EXPECT_TRUE(frame->ProcessWindowEvent(second));
         }},
    };
    frame->SetScenePath(park);
    RunPlayer();
    int opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        const std::string lake = Scene("lake " + std::to_string(++opened) + ".x3d");
        EXPECT_EQ(ReloadsOf([&] { c.open(lake); }), std::vector<std::string>{lake});
        EXPECT_EQ(frame->GetTitle().utf8_string(), "Pelorin Studio Previewer: " + fs::path(lake).filename().string());
        EXPECT_EQ(StoredScenePath(), lake + '\0');
        EXPECT_EQ(ReadRecentFiles().front(), lake);
        EXPECT_EQ(RecentMenuTexts().front(), "&1 " + lake);
        // The watch moved with it.
        EXPECT_TRUE(ReloadsOf([&] { WriteFile(park, "<X3D>1</X3D>"); }).empty());
        EXPECT_EQ(ReloadsOf([&] { WriteFile(lake, "<X3D>1</X3D>"); }), std::vector<std::string>{lake});
    }
}

TEST_F(FileCommands, RecentFilesNewestFirstAtMostEightMissingOnesDroppedAndKeptForTheNextRun) {
    std::vector<std::string> opened;
    for (int i = 0; i < 10; ++i) opened.push_back(Scene("scene " + std::to_string(i) + " & co.x3d"));
    for (const std::string& path : opened) OpenScene(*frame, path);
    std::vector<std::string> expected(opened.rbegin(), opened.rbegin() + 8);
    EXPECT_EQ(ReadRecentFiles(), expected);
    fs::remove(opened[6]);

    // The next run: the frame fills the menu from the hive.
    delete frame;
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame());
    expected.erase(std::find(expected.begin(), expected.end(), opened[6]));
    EXPECT_EQ(ReadRecentFiles(), expected) << "the missing file is dropped from the hive too";
    const std::vector<std::string> texts = RecentMenuTexts();
    ASSERT_EQ(texts.size(), 7U);
    // A path's '&' is shown as itself, not as a mnemonic.
    EXPECT_EQ(texts[0], "&1 " + files / "scene 9 && co.x3d");
    EXPECT_EQ(texts[6], "&7 " + files / "scene 2 && co.x3d");
    EXPECT_TRUE(frame->GetMenuBar()->FindItem(kRecentFilesMenuId)->IsEnabled());
}

TEST_F(FileCommands, OpenRecentOnAFileGoneSinceSaysSoInTheStatusBarAndDropsIt) {
    const std::string park = Scene("park.x3d");
    const std::string gone = Scene("gone & lost.x3d");
    frame->SetScenePath(park);
    RunPlayer();
    // Settled, so no later word of the reloads takes the status bar.
    EXPECT_EQ(ReloadsOf([&] {
                  OpenScene(*frame, gone);
                  OpenScene(*frame, park);
              }).back(),
              park);
    ASSERT_EQ(RecentMenuTexts(), (std::vector<std::string>{"&1 " + park, "&2 " + files / "gone && lost.x3d"}));
    fs::remove(gone);

    wxCommandEvent second(wxEVT_MENU, kWxRecentFileFirst + 1);
    EXPECT_TRUE(ReloadsOf([&] {
                    EXPECT_TRUE(frame->ProcessWindowEvent(second));
                    EXPECT_EQ(frame->GetStatusBar()->GetStatusText().utf8_string(),
                              gone + " no longer exists; it is taken off the recent files");
                }).empty());
    EXPECT_EQ(ReadRecentFiles(), std::vector<std::string>{park});
    EXPECT_EQ(RecentMenuTexts(), std::vector<std::string>{"&1 " + park});
    EXPECT_EQ(frame->m_wndView.ScenePath(), park);
}

TEST(RecentFileList, NewestFirstOnceAndBounded) {
    const std::vector<std::string> eight{"a", "b", "c", "d", "e", "f", "g", "h"};
    EXPECT_EQ(WithRecentFile({}, "a"), std::vector<std::string>{"a"});
    EXPECT_EQ(WithRecentFile({"a", "b", "c"}, "c"), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(WithRecentFile(eight, "i"), (std::vector<std::string>{"i", "a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(WithRecentFile(eight, "h"), (std::vector<std::string>{"h", "a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(WithoutMissingFiles(eight, [](const std::string& file) { return file != "b" && file != "h"; }),
              (std::vector<std::string>{"a", "c", "d", "e", "f", "g"}));
}

}  // namespace
