// The previewer with the real player reloads by itself when the scene's
// files are saved: each way an editor saves shows the new content once, in
// the view the user navigated to; a texture alone counts; a burst of saves
// ends with the last; with Reload on Change off nothing reloads; an exporter
// that deletes the scene's folder and makes it again gets its new scene
// shown. One run of the previewer for each: each start of the player costs
// seconds.

#include "tests/player/hosted/running_previewer.h"
#include "tests/player/hosted/screen_pixels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

using namespace testing_support;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const fs::path kArtifacts = fs::path(ARTIFACT_DIR) / "previewer";
constexpr const char* kReloadOnChange = "32772";
constexpr const char* kFileExit = "57665";

// A textured box in front of a sky of one colour.
std::string Scene(const char* sky) {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<X3D profile="Immersive" version="3.3">
  <Scene>
    <Background skyColor=")") +
           sky + R"("/>
    <Viewpoint position="0 0 6"/>
    <Shape>
      <Appearance>
        <Material diffuseColor="1 1 1"/>
        <ImageTexture url='"skin.png"'/>
      </Appearance>
      <Box size="2 2 2"/>
    </Shape>
  </Scene>
</X3D>
)";
}

struct Sky {
    const char* field;
    Rgb colour;
};
constexpr Sky kGreenSky{"0 1 0", kGreen};
constexpr Sky kYellowSky{"1 1 0", kYellow};
constexpr Sky kBlueSky{"0 0 1", kBlue};

class ReloadOnChangeWithPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display: run under xvfb-run";
        Texture("red");
        WriteFile(scene, Scene(kBlueSky.field));
    }

    void Texture(const std::string& colour) {
        // Written beside it and renamed over it, as image editors save.
        const Finished made = RunProgram({"convert", "-size", "16x16", "xc:" + colour, "PNG24:" + (dir / "new.png")});
        ASSERT_EQ(made.status, 0) << made.err;
        fs::rename(dir / "new.png", dir / "skin.png");
    }
    // The colour at a point of the grab of the view's middle (240 by 150).
    static std::optional<Rgb> At(const std::string& grab, int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * 240 + static_cast<std::size_t>(x)) * 3;
        if (grab.size() < at + 3) return std::nullopt;
        const auto byte = [&](std::size_t i) { return static_cast<int>(static_cast<std::uint8_t>(grab[at + i])); };
        return Rgb{byte(0), byte(1), byte(2)};
    }
    static std::optional<Rgb> SkyOf(const std::string& grab) { return At(grab, 4, 4); }
    static std::optional<Rgb> BoxOf(const std::string& grab) { return At(grab, 120, 75); }
    // Where the box is: the share of points on which two grabs disagree
    // whether the sky shows there.
    static double OutlineDifference(const std::string& a, const std::string& b, const Rgb& skyA, const Rgb& skyB) {
        if (a.size() != b.size() || a.empty()) return 1.0;
        std::size_t differing = 0;
        const std::size_t points = a.size() / 3;
        for (std::size_t i = 0; i < points; ++i) {
            const int x = static_cast<int>(i % 240);
            const int y = static_cast<int>(i / 240);
            differing += Looks(At(a, x, y), skyA) != Looks(At(b, x, y), skyB);
        }
        return static_cast<double>(differing) / static_cast<double>(points);
    }
    std::size_t Loads() { return Occurrences(previewer->Trace(), "pelorin-player: drawn") + Failures(); }
    std::size_t Failures() { return Occurrences(previewer->Trace(), "pelorin-player: failed"); }
    // Runs `save`, then waits until the grab shows what `shown` looks for;
    // how long that took, or none.
    std::optional<std::chrono::milliseconds> TimeUntilShown(const std::function<void()>& save,
                                                            const std::function<bool(const std::string&)>& shown) {
        save();
        const auto start = std::chrono::steady_clock::now();
        if (!WaitUntil([&] { return shown(previewer->Grab()); }, 60s)) return std::nullopt;
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    }
    // Long enough for a second reload to have begun and drawn.
    static void Settle() { std::this_thread::sleep_for(3s); }

    TempDir dir;
    std::string scene = dir / "scene.x3d";
    std::unique_ptr<RunningPreviewer> previewer;
};

struct SaveCase {
    const char* name;
    Sky sky;
    std::function<void(const std::string& scene, const TempDir& dir, const std::string& content)> save;
};

TEST_F(ReloadOnChangeWithPlayer, SavesShowOnceInTheNavigatedViewTexturesCountBurstsEndWithTheLastAndOffStops) {
    previewer = std::make_unique<RunningPreviewer>(scene);
    ASSERT_TRUE(previewer->WaitForLoads(1)) << previewer->Trace();
    ASSERT_TRUE(WaitUntil([&] { return Looks(SkyOf(previewer->Grab()), kBlue); }, 60s)) << previewer->Trace();
    const std::string initial = previewer->GrabAtRest();
    EXPECT_TRUE(Looks(BoxOf(initial), kRed));
    previewer->Drag(60, 25);
    const auto turned =
        previewer->WaitForView([&](const std::string& view) { return Difference(initial, view) > 0.01; });
    ASSERT_TRUE(turned) << "the drag turned the view";
    const std::string navigated = *turned;
    Rgb navigatedSky = kBlue;

    const SaveCase cases[] = {
        {"written in place", kGreenSky,
         [](const std::string& scene, const TempDir&, const std::string& content) { WriteFile(scene, content); }},
        {"written in three parts", kYellowSky,
         [](const std::string& scene, const TempDir&, const std::string& content) {
             // Each part half a quiet time after the one before: the
             // unfinished file, invalid XML, must never be loaded.
             const std::size_t cuts[] = {0, content.size() / 3, 2 * content.size() / 3, content.size()};
             std::FILE* file = std::fopen(scene.c_str(), "w");
             for (std::size_t part = 0; part < 3; ++part) {
                 std::fwrite(content.data() + cuts[part], 1, cuts[part + 1] - cuts[part], file);
                 std::fflush(file);
                 std::this_thread::sleep_for(100ms);
             }
             std::fclose(file);
         }},
        {"temporary file renamed over it", kBlueSky,
         [](const std::string& scene, const TempDir& dir, const std::string& content) {
             WriteFile(dir / ".scene.x3d.tmp", content);
             fs::rename(dir / ".scene.x3d.tmp", scene);
         }},
        {"deleted and re-created", kGreenSky,
         [](const std::string& scene, const TempDir&, const std::string& content) {
             fs::remove(scene);
             std::this_thread::sleep_for(50ms);
             WriteFile(scene, content);
         }},
        {"deleted, back after a second", kYellowSky,
         [](const std::string& scene, const TempDir&, const std::string& content) {
             fs::remove(scene);
             std::this_thread::sleep_for(1s);
             WriteFile(scene, content);
         }},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t loads = Loads();
        const auto took = TimeUntilShown([&] { c.save(scene, dir, Scene(c.sky.field)); },
                                         [&](const std::string& grab) { return Looks(SkyOf(grab), c.sky.colour); });
        ASSERT_TRUE(took) << previewer->Trace();
        std::printf("%s: shown after %lld ms\n", c.name, static_cast<long long>(took->count()));
        Settle();
        EXPECT_EQ(Loads(), loads + 1) << "one reload per save";
        const std::string shown = previewer->Grab();
        EXPECT_LT(OutlineDifference(navigated, shown, navigatedSky, c.sky.colour), 0.01) << "the navigated view kept";
        previewer->Save(kArtifacts / (std::string("reload-on-change ") + c.name + ".png"));
    }
    EXPECT_EQ(Failures(), 0u) << "no half-written file was loaded";

    // A texture the scene read, changed alone.
    std::size_t loads = Loads();
    auto took = TimeUntilShown([&] { Texture("lime"); },
                               [&](const std::string& grab) { return Looks(BoxOf(grab), kGreen); });
    ASSERT_TRUE(took) << previewer->Trace();
    std::printf("texture: shown after %lld ms\n", static_cast<long long>(took->count()));
    Settle();
    EXPECT_EQ(Loads(), loads + 1);

    // Fifty saves in two seconds, the last with a blue sky.
    loads = Loads();
    took = TimeUntilShown(
        [&] {
            for (int i = 0; i < 50; ++i) {
                WriteFile(dir / "scene.tmp", Scene(i == 49 ? kBlueSky.field : i % 2 == 0 ? kGreenSky.field : kYellowSky.field));
                fs::rename(dir / "scene.tmp", scene);
                std::this_thread::sleep_for(40ms);
            }
        },
        [&](const std::string& grab) { return Looks(SkyOf(grab), kBlue); });
    ASSERT_TRUE(took) << previewer->Trace();
    Settle();
    EXPECT_EQ(Loads(), loads + 1) << "the burst gave one reload, of its last version";
    EXPECT_TRUE(Looks(SkyOf(previewer->Grab()), kBlue));

    // Reload on Change off: a save changes nothing on the screen.
    ASSERT_EQ(previewer->Send(kReloadOnChange, "0").status, 0);
    // The previewer stores the setting once it has turned the watch off.
    const fs::path stored =
        previewer->Hive() / "HKEY_LOCAL_MACHINE/Software/PelorinPr/Pelorin Player/Settings/ReloadOnChange";
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(stored) == std::string("0", 2); }, 30s));
    loads = Loads();
    WriteFile(scene, Scene(kGreenSky.field));
    Settle();
    EXPECT_EQ(Loads(), loads);
    EXPECT_TRUE(Looks(SkyOf(previewer->Grab()), kBlue));

    ASSERT_EQ(previewer->Send(kFileExit, "0").status, 0);
    EXPECT_EQ(previewer->Process().Wait(), 0);
}

struct FolderCase {
    const char* name;
    Sky sky;
    std::function<void(const fs::path& root)> remove;
    // What the exporter writes beforehand where the view does not look.
    std::function<void(const fs::path& root, const std::string& content)> prepare;
    // Brings the scene's folder back, with the scene and its texture in it.
    std::function<void(const fs::path& root, const std::string& content)> makeAgain;
};

// Writes the scene and its texture into `folder`, made first.
void Export(const fs::path& folder, const fs::path& texture, const std::string& content) {
    fs::create_directories(folder);
    fs::copy_file(texture, folder / "skin.png", fs::copy_options::overwrite_existing);
    WriteFile(folder / "scene.x3d", content);
}

TEST_F(ReloadOnChangeWithPlayer, TheScenesFolderDeletedAndMadeAgainShowsTheNewScene) {
    const fs::path root = dir.Path() / "export";
    const fs::path texture = dir.Path() / "skin.png";
    const std::string nested = (root / "models/scene.x3d").string();
    Export(root / "models", texture, Scene(kBlueSky.field));
    previewer = std::make_unique<RunningPreviewer>(nested);
    ASSERT_TRUE(previewer->WaitForLoads(1)) << previewer->Trace();
    ASSERT_TRUE(WaitUntil([&] { return Looks(SkyOf(previewer->Grab()), kBlue); }, 60s)) << previewer->Trace();

    const auto nothing = [](const fs::path&, const std::string&) {};
    const FolderCase cases[] = {
        {"folder deleted and made again", kGreenSky, [](const fs::path& r) { fs::remove_all(r / "models"); }, nothing,
         [&](const fs::path& r, const std::string& content) { Export(r / "models", texture, content); }},
        {"deleted two levels up, made again", kYellowSky, [](const fs::path& r) { fs::remove_all(r); }, nothing,
         [&](const fs::path& r, const std::string& content) { Export(r / "models", texture, content); }},
        {"deleted, a finished folder renamed into its place", kBlueSky, [](const fs::path& r) { fs::remove_all(r); },
         [&](const fs::path& r, const std::string& content) { Export(r.string() + ".tmp/models", texture, content); },
         [](const fs::path& r, const std::string&) { fs::rename(r.string() + ".tmp", r); }},
        {"deleted and made again at once", kGreenSky, [](const fs::path&) {}, nothing,
         [&](const fs::path& r, const std::string& content) {
             fs::remove_all(r);
             Export(r / "models", texture, content);
         }},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t loads = Loads();
        const std::string content = Scene(c.sky.field);
        c.remove(root);
        // Long enough for the previewer to have seen the folder go, and to
        // have reloaded if it wrongly would.
        std::this_thread::sleep_for(1s);
        c.prepare(root, content);
        const auto start = std::chrono::steady_clock::now();
        c.makeAgain(root, content);
        ASSERT_TRUE(WaitUntil([&] { return Looks(SkyOf(previewer->Grab()), c.sky.colour); }, 60s))
            << previewer->Trace();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        std::printf("%s: new scene shown %lld ms after the folder came back\n", c.name,
                    static_cast<long long>(took.count()));
        Settle();
        EXPECT_EQ(Loads(), loads + 1) << "one reload, none while the folder was gone";
        previewer->Save(kArtifacts / (std::string("reload-on-change ") + c.name + ".png"));
    }
    EXPECT_EQ(Failures(), 0u) << "no load while the scene was missing";

    // Watched as before: a save in place reloads.
    const std::size_t loads = Loads();
    WriteFile(nested, Scene(kYellowSky.field));
    EXPECT_TRUE(WaitUntil([&] { return Looks(SkyOf(previewer->Grab()), kYellow); }, 60s)) << previewer->Trace();
    Settle();
    EXPECT_EQ(Loads(), loads + 1) << previewer->Trace();

    ASSERT_EQ(previewer->Send(kFileExit, "0").status, 0);
    EXPECT_EQ(previewer->Process().Wait(), 0);
}

}  // namespace
