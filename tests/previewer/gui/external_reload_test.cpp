/*
 * Drives the previewer's frame with pairs of numbers, as another program sends them, and checks
 * which scene the player is then told to load. The pair 1026, 1026 takes a path from the "tmpfile"
 * value in the hive, gives it to the view and the title, and reloads; other pairs are routed as
 * ordinary commands. Most tests call OnCommand directly, and one sends pairs through the command
 * endpoint from a second thread. RunPlayer comes before the reloads under test, and TakeReloads
 * empties the record, so each check sees just the reloads since the last one.
 */
#include "command_ids.h"
#include "file_commands.h"
#include "settings_store.h"

#include "platform/command_endpoint_client.h"
#include "tests/previewer/gui/frame_fixture.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace pelorinpr;
using testing_support::PreviewerFrame;
using testing_support::PumpUntil;
using testing_support::RemoveTmpfile;
using testing_support::SetTmpfile;

const std::string kPrefix = "Pelorin Studio Previewer: ";

TEST_F(PreviewerFrame, OnlyThePair1026And1026ReloadsFromTheHive) {
    // The explicit length keeps the closing zero: 15 characters and the zero make 16 bytes.
    // Without it the string would end before the zero.
    SetTmpfile(std::string("/other/lake.x3d\0", 16));
    frame->SetScenePath("/s/park.x3d");
    RunPlayer();
    // Each pair misses in one way: a wrong second number, a wrong first number, or a first number
    // that matches in its low 16 bits alone (1026 + 0x10000).
    const std::pair<std::uint32_t, std::int32_t> others[] = {{1026, 0}, {1026, 1}, {1026, -1026}, {0, 1026},
                                                              {1027, 1026}, {1026 + 0x10000, 1026}};
    for (const auto& [wParam, lParam] : others) {
        EXPECT_FALSE(frame->OnCommand(wParam, lParam)) << wParam << "," << lParam;
    }
    EXPECT_TRUE(TakeReloads().empty());
    EXPECT_EQ(frame->GetTitle(), kPrefix + "park.x3d");

    // The result tells whether a command handler took the id, not whether a reload happened, so it
    // is false here although the scene changes.
    EXPECT_FALSE(frame->OnCommand(1026, 1026)) << "no handler takes id 1026";
    EXPECT_EQ(frame->GetTitle(), kPrefix + "lake.x3d");
    EXPECT_EQ(frame->m_wndView.ScenePath(), "/other/lake.x3d");
    EXPECT_EQ(TakeReloads(), std::vector<std::string>{"/other/lake.x3d"});
}

struct HiveCase {
    const char* name;
    std::string bytes;  // stored as "tmpfile"; none when `absent`
    // Keeps a missing value apart from one stored with no bytes; both are expected to give an
    // empty path.
    bool absent;
    std::string path;
};

TEST_F(PreviewerFrame, ExternalReloadReadsTheValueByTheSizeRule) {
    // 3 + 396 characters, and the zero added in the table makes 400 bytes.
    const std::string name400 = "/s/" + std::string(396, 'n');
    const std::string longest = "/s/" + std::string(PATH_MAX - 4, 'n');  // PATH_MAX bytes with its zero
    const HiveCase cases[] = {
        {"text with its zero", std::string("/s/a.x3d\0", 9), false, "/s/a.x3d"},
        {"no terminating zero", "/s/b.x3d", false, "/s/b.x3d"},
        {"text ends at the first zero", std::string("/s/c.x3d\0/junk", 14), false, "/s/c.x3d"},
        {"400 bytes", name400 + std::string(1, '\0'), false, name400},
        {"PATH_MAX bytes with the zero", longest + std::string(1, '\0'), false, longest},
        {"PATH_MAX bytes without a zero", longest + "n", false, longest + "n"},
        {"one byte more", longest + "n" + std::string(1, '\0'), false, ""},
        {"much too long", std::string(5000, 'x'), false, ""},
        {"empty value", "", false, ""},
        {"value absent", "", true, ""},
    };
    RunPlayer();
    for (const HiveCase& c : cases) {
        // A known earlier path, so a reload that left the old one in place would fail the checks
        // below.
        frame->SetScenePath("/previous/scene.x3d");
        RemoveTmpfile();
        if (!c.absent) SetTmpfile(c.bytes);

        EXPECT_EQ(ReadSetting(Setting::ScenePath).value_or(""), c.path) << c.name;
        frame->OnCommand(1026, 1026);
        EXPECT_EQ(frame->m_wndView.ScenePath(), c.path) << c.name;
        // For an empty path rfind gives npos, and npos + 1 wraps to 0, so the expected title is
        // the prefix alone.
        EXPECT_EQ(frame->GetTitle().utf8_string(), kPrefix + c.path.substr(c.path.rfind('/') + 1)) << c.name;
        // The view does not reload an empty path.
        EXPECT_EQ(TakeReloads(), c.path.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.path})
            << c.name;
    }
}

// A scene opened from a deep folder: the path File > Open stores is the
// one an external reload then shows.
TEST_F(PreviewerFrame, ALongPathOpenedIsWhatAnExternalReloadShows) {
    testing_support::TempDir files;
    fs::path folder = files.Path();
    // Three names of 200 letters take the path past 600 characters while each stays below the
    // usual limit of 255 for one name.
    for (const char letter : {'a', 'b', 'c'}) folder /= std::string(200, letter);
    fs::create_directories(folder);
    const std::string scene = (folder / "deep.x3d").string();
    ASSERT_GT(scene.size(), 600U);
    testing_support::WriteFile(scene, "<X3D/>");
    frame->SetScenePath("/s/park.x3d");
    RunPlayer();
    OpenScene(*frame, scene);
    TakeReloads();
    // The view is moved off the opened scene, so the path expected below can come back only from
    // the stored value.
    frame->SetScenePath("/s/park.x3d");

    frame->OnCommand(1026, 1026);
    EXPECT_EQ(frame->m_wndView.ScenePath(), scene);
    EXPECT_EQ(TakeReloads(), std::vector<std::string>{scene});
}

TEST_F(PreviewerFrame, ExternalReloadWithoutTheKeyEmptiesThePath) {
    frame->SetScenePath("/s/park.x3d");
    RunPlayer();
    frame->OnCommand(1026, 1026);
    EXPECT_EQ(frame->GetTitle(), kPrefix);
    EXPECT_EQ(frame->m_wndView.ScenePath(), "");
    EXPECT_TRUE(TakeReloads().empty()) << "the scene already shown stays";
}

// A menu reload repeats the path the view already has. The external reload replaces that path, so
// the later menu reload gives second.x3d even though third.x3d is stored by then.
TEST_F(PreviewerFrame, MenuReloadNeverReadsTheHive) {
    frame->SetScenePath("/a/first.x3d");
    RunPlayer();
    SetTmpfile(std::string("/b/second.x3d\0", 14));
    SendMenuCommand(ID_FILE_RELOAD);
    EXPECT_EQ(TakeReloads(), std::vector<std::string>{"/a/first.x3d"});
    frame->OnCommand(1026, 1026);
    EXPECT_EQ(TakeReloads(), std::vector<std::string>{"/b/second.x3d"});
    SetTmpfile(std::string("/c/third.x3d\0", 13));
    SendMenuCommand(ID_FILE_RELOAD);
    EXPECT_EQ(TakeReloads(), std::vector<std::string>{"/b/second.x3d"});
    EXPECT_EQ(frame->GetTitle(), kPrefix + "second.x3d");
}

// The pairs follow the Win32 WM_COMMAND layout: the id in the low word, 0 for a menu or 1 for an
// accelerator in the high word, and a control's handle as the second number.
TEST_F(PreviewerFrame, OtherPairsAreRoutedAsTheFramesOwnCommands) {
    frame->SetScenePath("/s/park.x3d");
    RunPlayer();
    EXPECT_TRUE(frame->OnCommand(ID_FILE_RELOAD, 0)) << "as the menu sends it";
    EXPECT_EQ(TakeReloads(), std::vector<std::string>{"/s/park.x3d"});
    EXPECT_TRUE(frame->OnCommand(ID_FILE_RELOAD | 0x10000, 0)) << "as an accelerator sends it";
    EXPECT_EQ(TakeReloads(), std::vector<std::string>{"/s/park.x3d"});
    EXPECT_FALSE(frame->OnCommand(ID_FILE_RELOAD, 77)) << "from a control: no window of ours";
    EXPECT_TRUE(frame->OnCommand(ID_EDIT_COPY, 0)) << "taken, does nothing";
    EXPECT_FALSE(frame->OnCommand(0, 0));
    EXPECT_TRUE(TakeReloads().empty());
}

TEST_F(PreviewerFrame, PairsFromAnotherProgramArriveThroughTheEndpoint) {
    SetTmpfile(std::string("/other/lake.x3d\0", 16));
    frame->SetScenePath("/s/park.x3d");
    RunPlayer();
    std::string error;
    const auto endpoints = platform::FindCommandEndpoints(PREVIEWER_WINDOW_TAG, error);
    ASSERT_EQ(endpoints.size(), 1u) << error;
    EXPECT_EQ(endpoints[0].pid, ::getpid());

    // The sender waits for the frame to accept, so it runs beside the event loop.
    std::atomic<int> outcome{-1};
    std::thread sender([&] {
        // The first pair must cause no reload, so the single reload expected below belongs to the
        // second.
        const std::vector<platform::CommandPair> pairs = {{1026, 1}, {1026, 1026}};
        outcome = static_cast<int>(platform::SendCommands(endpoints[0].path, pairs, std::chrono::seconds(10)));
    });
    // RunPlayer's own load is the first entry, so a second one means the pair has arrived. Joining
    // before this loop would block the thread that has to accept the pairs.
    EXPECT_TRUE(PumpUntil([&] { return LoadedScenes().size() > 1; }));
    sender.join();
    EXPECT_EQ(outcome, static_cast<int>(platform::SendOutcome::Delivered));
    EXPECT_EQ(TakeReloads(), std::vector<std::string>{"/other/lake.x3d"});
    EXPECT_EQ(frame->GetTitle(), kPrefix + "lake.x3d");

    frame->Close();
    EXPECT_TRUE(PumpUntil([&] { return recording::LiveObjects() == 0; })) << "the frame and its player are gone";
    // TearDown deletes whatever this points to, so a pointer left here would be deleted twice.
    frame = nullptr;  // the framework deleted it
    EXPECT_FALSE(std::filesystem::exists(endpoints[0].path)) << "removed when the frame closed";
}

}  // namespace
