// The previewer as a thumbnailer: --screenshot with the real player writes
// the scene as it shows once complete, or nothing with the reason and
// status 1; and as a checker: --check prints each scene's problems as
// compilers write theirs. Runs on the display of the suite.

#include "tests/player/hosted/screenshot_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const fs::path kFixtures = PLAYER_FIXTURE_DIR;
const fs::path kArtifacts = fs::path(ARTIFACT_DIR) / "previewer";

TEST_F(Screenshot, WritesTheViewAtItsSizeWithTheSceneComplete) {
    const struct {
        const char* name;
        fs::path scene;
        std::vector<std::string> options;
        const char* size;
        Rgb centre;
    } cases[] = {
        {"default size", kFixtures / "box_on_blue.x3d", {}, "800x600", kRed},
        {"--geometry", kFixtures / "box_on_blue.x3d", {"--geometry", "333x222"}, "333x222", kRed},
        // Green only once the Inline and its texture are in.
        {"inline and texture", kFixtures / "textured" / "scene with #, % and ü.x3d", {}, "800x600", kGreen},
        {"classic encoding", kFixtures / "box_on_blue.x3dv", {"--geometry=320x240+10+10"}, "320x240", kRed},
        // Without a viewpoint the whole scene, where the default view stands inside it.
        {"no viewpoint", kFixtures / "box_without_viewpoint.x3d", {"--geometry", "400x300"}, "400x300", kRed},
    };
    // A picture from before is replaced.
    WriteFile(Out("default size.png"), "an older picture");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string png = Out(std::string(c.name) + ".png");
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--screenshot", png, c.scene.string()});
        const Finished run = Run(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        ASSERT_EQ(PngSize(png), c.size);
        const int width = std::stoi(c.size);
        const int height = std::stoi(std::string(c.size).substr(std::string(c.size).find('x') + 1));
        EXPECT_TRUE(Looks(PngPixel(png, width / 2, height / 2), c.centre)) << PngPixel(png, width / 2, height / 2);
        EXPECT_TRUE(Looks(PngPixel(png, 2, 2), kBlue)) << PngPixel(png, 2, 2);
        EXPECT_TRUE(Looks(PngPixel(png, width - 3, height - 3), kBlue)) << PngPixel(png, width - 3, height - 3);
    }
    fs::create_directories(kArtifacts);
    fs::copy_file(Out("inline and texture.png"), kArtifacts / "screenshot-inline-and-texture.png",
                  fs::copy_options::overwrite_existing);
}

TEST_F(Screenshot, ShowsTheViewpointNamedByDescriptionOrDefName) {
    const std::string scene = (kFixtures / "two_viewpoints.x3d").string();
    const struct {
        const char* viewpoint;
        Rgb centre;
    } cases[] = {
        {"", kRed},
        {"Green box", kGreen},  // a description
        {"Aside", kGreen},      // the same viewpoint's DEF name
        {"Front", kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewpoint);
        const std::string png = Out(std::string("viewpoint ") + c.viewpoint + ".png");
        std::vector<std::string> arguments{"--geometry", "200x150", "--screenshot", png, scene};
        if (*c.viewpoint != '\0') arguments.insert(arguments.begin(), {"--viewpoint", c.viewpoint});
        const Finished run = Run(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Looks(PngPixel(png, 100, 75), c.centre)) << PngPixel(png, 100, 75);
        EXPECT_TRUE(Looks(PngPixel(png, 2, 2), kBlue)) << PngPixel(png, 2, 2);
    }
    fs::create_directories(kArtifacts);
    fs::copy_file(Out("viewpoint Green box.png"), kArtifacts / "screenshot-viewpoint-green-box.png",
                  fs::copy_options::overwrite_existing);

    const std::string png = Out("no such viewpoint.png");
    const Finished missing = Run({"--viewpoint", "Lobby", "--screenshot", png, scene});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "pelorinpr: the scene has no viewpoint \"Lobby\"\n");
    EXPECT_FALSE(fs::exists(png));
}

// --compare against a picture of the same scene taken before: the same
// scene passes, a changed colour fails and is marked in the difference
// picture, and a reference that is no picture is a wrong command line.
TEST_F(Screenshot, CompareHoldsTheSceneAgainstAReference) {
    const std::string scene = (kFixtures / "box_on_blue.x3d").string();
    const std::string reference = Out("reference.png");
    ASSERT_EQ(Run({"--geometry", "200x150", "--screenshot", reference, scene}).status, 0);
    std::string changed = ReadFile(scene);
    const std::string red = "emissiveColor=\"1 0 0\"";
    changed.replace(changed.find(red), red.size(), "emissiveColor=\"0 1 0\"");
    WriteFile(Out("green.x3d"), changed);

    const Finished same = Run({"--geometry", "200x150", "--compare", reference, "--screenshot", Out("same.png"), scene});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "0.0000\n");
    ASSERT_TRUE(fs::exists(Out("same.diff.png")));
    EXPECT_FALSE(Looks(PngPixel(Out("same.diff.png"), 100, 75), kRed));

    const std::vector<std::string> green{"--geometry", "200x150", "--compare", reference, "--screenshot",
                                         Out("green.png"), Out("green.x3d")};
    const Finished differs = Run(green);
    EXPECT_EQ(differs.status, 1) << differs.err;
    // The box covers a good part of the view, its edges excepted.
    const double percent = std::stod(differs.out);
    EXPECT_GT(percent, 5.0) << differs.out;
    EXPECT_LT(percent, 50.0) << differs.out;
    EXPECT_TRUE(Looks(PngPixel(Out("green.diff.png"), 100, 75), kRed)) << PngPixel(Out("green.diff.png"), 100, 75);
    EXPECT_FALSE(Looks(PngPixel(Out("green.diff.png"), 2, 2), kRed));
    fs::create_directories(kArtifacts);
    fs::copy_file(Out("green.diff.png"), kArtifacts / "compare-changed-colour.diff.png",
                  fs::copy_options::overwrite_existing);

    std::vector<std::string> tolerated = green;
    tolerated.insert(tolerated.begin(), {"--tolerance", "50"});
    const Finished within = Run(tolerated);
    EXPECT_EQ(within.status, 0) << within.err;
    EXPECT_EQ(within.out, differs.out);

    const Finished otherSize = Run({"--compare", reference, "--screenshot", Out("large.png"), scene});
    EXPECT_EQ(otherSize.status, 1);
    EXPECT_EQ(otherSize.err, "pelorinpr: the screenshot is 800x600 pixels, the reference 200x150\n");

    WriteFile(Out("text.png"), "not a picture");
    for (const std::string& bad : {Out("text.png"), Out("missing.png")}) {
        SCOPED_TRACE(bad);
        const Finished refused = Run({"--compare", bad, "--screenshot", Out("unused.png"), scene});
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("pelorinpr: cannot read the reference " + bad + ": "), std::string::npos)
            << refused.err;
        EXPECT_FALSE(fs::exists(Out("unused.png")));
    }
    const Finished overwrites = Run({"--compare", reference, "--screenshot", reference, scene});
    EXPECT_EQ(overwrites.status, 2);
}

// The alpha of the PNG's pixel at (x, y); -1 when it cannot be read.
int PngAlpha(const std::string& png, int x, int y) {
    const std::string crop = "1x1+" + std::to_string(x) + "+" + std::to_string(y);
    const std::string rgba = RunProgram({"convert", png, "-crop", crop, "-depth", "8", "rgba:-"}).out;
    return rgba.size() == 4 ? static_cast<unsigned char>(rgba[3]) : -1;
}

// --transparent leaves out the scene's bound background (blue here), and the
// player's own black where the scene has none.
TEST_F(Screenshot, TransparentLeavesTheBackgroundOut) {
    std::string bare = ReadFile((kFixtures / "box_on_blue.x3d").string());
    const std::string blue = "<Background skyColor=\"0 0 1\"/>";
    bare.erase(bare.find(blue), blue.size());
    WriteFile(Out("box.x3d"), bare);
    for (const std::string& scene : {(kFixtures / "box_on_blue.x3d").string(), Out("box.x3d")}) {
        SCOPED_TRACE(scene);
        const std::string png = Out("transparent " + fs::path(scene).filename().string() + ".png");
        const Finished run = Run({"--transparent", "--geometry", "200x150", "--screenshot", png, scene});
        ASSERT_EQ(run.status, 0) << run.err;
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{199, 0}, std::pair{0, 149}, std::pair{199, 149}}) {
            EXPECT_EQ(PngAlpha(png, x, y), 0) << x << "," << y;
        }
        EXPECT_EQ(PngAlpha(png, 100, 75), 255);
        EXPECT_TRUE(Looks(PngPixel(png, 100, 75), kRed)) << PngPixel(png, 100, 75);
    }
    fs::create_directories(kArtifacts);
    fs::copy_file(Out("transparent box_on_blue.x3d.png"), kArtifacts / "screenshot-transparent.png",
                  fs::copy_options::overwrite_existing);
    // Without it the same picture is opaque everywhere.
    const std::string opaque = Out("opaque.png");
    ASSERT_EQ(Run({"--geometry", "200x150", "--screenshot", opaque, (kFixtures / "box_on_blue.x3d").string()}).status, 0);
    EXPECT_EQ(PngAlpha(opaque, 0, 0), 255);
}

// The pixels of a PNG that are neither the red box nor the blue background
// but a blend of them, as smoothed edges are.
int BlendedPixels(const std::string& png) {
    const std::string rgb = RunProgram({"convert", png, "-depth", "8", "rgb:-"}).out;
    int blended = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const int red = static_cast<unsigned char>(rgb[i]);
        const int blue = static_cast<unsigned char>(rgb[i + 2]);
        blended += red > 40 && red < 215 && blue > 40 && blue < 215;
    }
    return blended;
}

// --antialias: the edges of a box turned against the view, hard without it,
// smoothed with it.
TEST_F(Screenshot, AntialiasSmoothsEdges) {
    std::string turned = ReadFile((kFixtures / "box_on_blue.x3d").string());
    const std::string mover = "<Transform DEF=\"Mover\">";
    turned.replace(turned.find(mover), mover.size(), "<Transform rotation=\"0 0 1 0.4\">");
    WriteFile(Out("turned.x3d"), turned);
    const auto blended = [&](const std::vector<std::string>& options, const std::string& png) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {"--geometry", "200x150", "--screenshot", Out(png), Out("turned.x3d")});
        const Finished run = Run(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        return BlendedPixels(Out(png));
    };
    const int hard = blended({}, "hard.png");
    const int smooth = blended({"--antialias", "4"}, "smooth.png");
    EXPECT_LT(hard, 10);
    // The box's four edges, some 60 pixels each, have a blended pixel on most rows.
    EXPECT_GT(smooth, 100);
    EXPECT_GT(smooth, hard * 5);
    fs::create_directories(kArtifacts);
    fs::copy_file(Out("smooth.png"), kArtifacts / "screenshot-antialias-4.png", fs::copy_options::overwrite_existing);
}

// The PNG's pixels, as bytes of red, green and blue.
std::string PngPixels(const std::string& png) { return RunProgram({"convert", png, "-depth", "8", "rgb:-"}).out; }

// --time: the box moves from left to right in 4 s, on a clock that stands
// at the load until the time asked for, the same in every run; --frames
// writes the pictures of the times between, each as --time would.
TEST_F(Screenshot, TimeMovesTheSceneTheSameInEveryRun) {
    const std::string scene = (kFixtures / "moving_box.x3d").string();
    const auto at = [&](const std::string& seconds, const std::string& png) {
        const Finished run = Run({"--time", seconds, "--geometry", "200x150", "--screenshot", Out(png), scene});
        EXPECT_EQ(run.status, 0) << run.err;
        return run;
    };
    const Finished first = at("1", "one.png");
    at("1", "one again.png");
    at("3", "three.png");
    // Left of the middle at 1 s, right of it at 3 s.
    EXPECT_TRUE(Looks(PngPixel(Out("one.png"), 55, 75), kRed)) << PngPixel(Out("one.png"), 55, 75);
    EXPECT_FALSE(Looks(PngPixel(Out("one.png"), 145, 75), kRed));
    EXPECT_TRUE(Looks(PngPixel(Out("three.png"), 145, 75), kRed)) << PngPixel(Out("three.png"), 145, 75);
    EXPECT_FALSE(Looks(PngPixel(Out("three.png"), 55, 75), kRed));
    ASSERT_FALSE(PngPixels(Out("one.png")).empty());
    EXPECT_EQ(PngPixels(Out("one.png")), PngPixels(Out("one again.png")));
    // The scene's scripts read the held time.
    EXPECT_NE((first.out + first.err).find("clock at load 946684800000 2000-01-01T00:00:00.000Z"), std::string::npos)
        << first.out << first.err;

    const auto frames = [&](const std::string& folder) {
        fs::create_directories(Out(folder));
        const Finished run = Run({"--time", "1", "--frames", "3", "--fps", "1", "--transparent", "--geometry",
                                  "200x150", "--screenshot", Out(folder) + "/f-%02d.png", scene});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Out(folder))) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"f-00.png", "f-01.png", "f-02.png"}));
    };
    frames("sequence");
    frames("sequence again");
    for (const std::string frame : {"f-00.png", "f-01.png", "f-02.png"}) {
        SCOPED_TRACE(frame);
        const std::string png = Out("sequence") + "/" + frame;
        ASSERT_FALSE(PngPixels(png).empty());
        EXPECT_EQ(PngPixels(png), PngPixels(Out("sequence again") + "/" + frame));
        EXPECT_EQ(PngAlpha(png, 0, 0), 0);
    }
    // At 1, 2 and 3 s: left, middle, right.
    EXPECT_TRUE(Looks(PngPixel(Out("sequence") + "/f-00.png", 55, 75), kRed));
    EXPECT_TRUE(Looks(PngPixel(Out("sequence") + "/f-01.png", 100, 75), kRed));
    EXPECT_FALSE(Looks(PngPixel(Out("sequence") + "/f-01.png", 55, 75), kRed));
    EXPECT_TRUE(Looks(PngPixel(Out("sequence") + "/f-02.png", 145, 75), kRed));
    fs::create_directories(kArtifacts);
    fs::copy_file(Out("sequence") + "/f-01.png", kArtifacts / "screenshot-time-2s.png",
                  fs::copy_options::overwrite_existing);
}

// A sensor that starts at a time of the scene after the load starts when the
// scene's time gets there, however soon the picture is asked for.
TEST_F(Screenshot, TimeStartsASensorAtItsStartTime) {
    const std::string scene = (kFixtures / "starts_later.x3d").string();
    const struct {
        const char* seconds;
        int redAt;  // the box's column in the picture
    } cases[] = {{"0.5", 10}, {"2", 100}, {"5", 190}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const std::string png = Out(std::string(c.seconds) + ".png");
        const Finished run = Run({"--time", c.seconds, "--geometry", "200x150", "--screenshot", png, scene});
        ASSERT_EQ(run.status, 0) << run.err;
        for (const int x : {10, 100, 190}) EXPECT_EQ(Looks(PngPixel(png, x, 75), kRed), x == c.redAt) << x;
    }
}

// Every file of the settings hive with its bytes.
std::map<std::string, std::string> HiveFiles(const fs::path& hive) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(hive)) {
        if (entry.is_regular_file()) files[entry.path().lexically_relative(hive).string()] = ReadFile(entry.path());
    }
    return files;
}

// A picture for a file manager or a build changes none of the user's
// settings: the recent files stay, a missing one among them, and so does
// the scene an external reload would show.
TEST_F(Screenshot, PicturesLeaveTheUsersSettingsAsTheyWere) {
    const std::string recent = "HKLM\\Software\\PelorinPr\\Pelorin Player\\Settings\\Recent File List";
    for (const auto& [name, file] : {std::pair{"File1", Out("gone.x3d")}, std::pair{"File2", Out("kept.x3d")}}) {
        ASSERT_EQ(RunProgram({HIVECTL_PATH, "set", recent, name, file}, m_env).status, 0);
    }
    const std::map<std::string, std::string> before = HiveFiles(m_dir / "hive");
    ASSERT_GT(before.size(), 2U);
    const std::string scene = (kFixtures / "box_on_blue.x3d").string();
    const std::vector<std::vector<std::string>> runs{
        {"--thumbnail", "128", scene, Out("thumbnail.png")},
        {"--geometry", "200x150", "--screenshot", Out("picture.png"), scene},
    };
    for (const auto& arguments : runs) {
        SCOPED_TRACE(arguments.front());
        const Finished run = Run(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(HiveFiles(m_dir / "hive"), before);
    }
}

// From an empty hive the previewer finds its own player as ever, but
// registers it for that run alone: the hive stays empty.
TEST_F(Screenshot, PicturesFromAnEmptyHiveLeaveItEmpty) {
    const fs::path empty = m_dir / "empty-hive";
    fs::create_directories(empty);
    m_env["PELORIN_HIVE"] = empty.string();
    const std::string scene = (kFixtures / "box_on_blue.x3d").string();
    const struct {
        std::vector<std::string> arguments;
        std::string png;
        int width, height;
    } runs[] = {
        {{"--thumbnail", "128", scene, Out("empty-thumbnail.png")}, Out("empty-thumbnail.png"), 128, 96},
        {{"--geometry", "200x150", "--screenshot", Out("empty-picture.png"), scene}, Out("empty-picture.png"), 200, 150},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.arguments.front());
        const Finished ran = Run(run.arguments);
        ASSERT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(PngSize(run.png), std::to_string(run.width) + "x" + std::to_string(run.height));
        EXPECT_TRUE(Looks(PngPixel(run.png, run.width / 2, run.height / 2), kRed));
        EXPECT_EQ(HiveFiles(empty), (std::map<std::string, std::string>{}));
    }
}

TEST_F(Screenshot, FailingSceneWritesNothingAndSaysWhy) {
    WriteFile(Out("broken.x3d"), "<X3D><Scene><Shape>");
    const struct {
        const char* name;
        std::string scene;
        const char* reason;
    } cases[] = {
        {"unreadable", Out("broken.x3d"), "Premature end of data in tag Shape"},
        {"missing", Out("missing.x3d"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string png = Out(std::string(c.name) + ".png");
        const Finished run = Run({"--screenshot", png, c.scene});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("pelorinpr: cannot show " + c.scene), std::string::npos) << run.err;
        // Said once, though the player tells it as a problem too.
        const std::size_t reason = run.err.find(c.reason);
        EXPECT_NE(reason, std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(c.reason, reason + 1), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(png));
    }
}

// One player loads the scenes in turn: each problem at its place, named
// from where the scene was named, printed output left out; status 1 when
// any was an error.
TEST_F(Screenshot, CheckPrintsEachScenesProblemsAsCompilersWriteThem) {
    WriteFile(Out("broken.x3d"), "<X3D><Scene><Shape>");
    WriteFile(Out("prints.x3d"),
              "<X3D profile='Immersive' version='3.3'><Scene>\n"
              "<Script><![CDATA[ecmascript: function initialize () { print ('said'); }]]></Script>\n"
              "<Box sise='1'/>\n"
              "<Box sise='1'/></Scene></X3D>\n");
    const std::string fine = (kFixtures / "box_on_blue.x3d").string();
    // A check, often run by a build, leaves the user's settings as it found them.
    const fs::path empty = m_dir / "empty-hive";
    fs::create_directories(empty);
    m_env["PELORIN_HIVE"] = empty.string();

    const Finished clean = Run({"--check", fine});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.out, "");

    const Finished run = Run({"--check", Out("broken.x3d"), fine, Out("prints.x3d"), Out("missing.x3d")});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, Out("broken.x3d") + ":1:20: error: Premature end of data in tag Shape line 1\n" +
                           Out("prints.x3d") + ":3:6: warning: Box has no field 'sise'.\n" +
                           // The same mistake again: at its own line.
                           Out("prints.x3d") + ":4:6: warning: Box has no field 'sise'.\n" +
                           Out("missing.x3d") + ": error: No such file or directory\n");
    EXPECT_EQ(run.err, "");

    const Finished warnings = Run({"--check", Out("prints.x3d")});
    EXPECT_EQ(warnings.status, 0) << warnings.out;

    // Without a display, on one of its own.
    m_env["DISPLAY"] = std::nullopt;
    m_env["WAYLAND_DISPLAY"] = std::nullopt;
    const Finished headless = Run({"--check", Out("broken.x3d"), fine});
    EXPECT_EQ(headless.status, 1) << headless.err;
    EXPECT_EQ(headless.out, Out("broken.x3d") + ":1:20: error: Premature end of data in tag Shape line 1\n");
    EXPECT_EQ(HiveFiles(empty), (std::map<std::string, std::string>{}));
}

// However soon the pages of a check's scenes are started, each scene loads
// in one of its own: nothing a scene's script leaves in its page reaches the
// scenes after it.
TEST_F(Screenshot, CheckLoadsEachSceneInAFreshPage) {
    WriteFile(Out("leaves.x3d"),
              "<X3D profile='Immersive' version='3.3'><Scene><Script><![CDATA[ecmascript:\n"
              "function initialize () { globalThis.leftBehind = 'left behind'; console.warn ('left'); }\n"
              "]]></Script></Scene></X3D>\n");
    WriteFile(Out("looks.x3d"),
              "<X3D profile='Immersive' version='3.3'><Scene><Script><![CDATA[ecmascript:\n"
              "function initialize () { console.warn (globalThis.leftBehind ?? 'nothing left'); }\n"
              "]]></Script></Scene></X3D>\n");
    const Finished run = Run({"--check", Out("leaves.x3d"), Out("looks.x3d"), Out("leaves.x3d"), Out("looks.x3d")});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string pair = Out("leaves.x3d") + ": warning: left\n" + Out("looks.x3d") + ": warning: nothing left\n";
    EXPECT_EQ(run.out, pair + pair);
}

// The player draws its scenes for the check in a window the user never
// sees: none of the run's windows is mapped on the display while it runs.
TEST_F(Screenshot, CheckMapsNoWindow) {
    const std::string fine = (kFixtures / "box_on_blue.x3d").string();
    ChildProcess check({PELORINPR_PATH, "--check", fine, fine, fine}, m_env);
    const std::string pid = std::to_string(check.Pid());
    int looks = 0;
    std::string mapped;
    while (mapped.empty() && check.Running()) {
        mapped = RunProgram({"xdotool", "search", "--onlyvisible", "--pid", pid}).out;
        ++looks;
    }
    EXPECT_EQ(mapped, "");
    ASSERT_GT(looks, 1) << "the run ended before its windows could be looked at";
    EXPECT_EQ(check.Wait(std::chrono::seconds(120)), 0) << check.Err();
    EXPECT_EQ(check.Out(), "");
}

// The page's own checks of the scene and of the file it inlines, each at
// its place, named from where the scene was named.
TEST_F(Screenshot, CheckPrintsTheChecksOfEveryFileOfTheScene) {
    const fs::path scene = kFixtures / "problems" / "checked.x3d";
    const Finished run = Run({"--check", scene.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, scene.string() + ":5:16: error: DEF name 'Arm' is defined twice; first at line 4.\n" +
                           (kFixtures / "problems" / "parts" / "part.x3d").string() +
                           ":4:28: error: IndexedFaceSet: coordIndex 5 is past the end of the 3 points of its "
                           "Coordinate.\n");
}

// --info with no display: what the fixture holds, counted by hand (a grid
// of 12 triangles drawn twice, an Inline's 2, 3 lines, 5 points), as text
// and as JSON; status 1 and nothing printed for a scene that cannot load.
// An empty hive stays empty.
TEST_F(Screenshot, InfoTellsWhatTheSceneHoldsWithoutADisplay) {
    m_env["DISPLAY"] = std::nullopt;
    m_env["WAYLAND_DISPLAY"] = std::nullopt;
    const fs::path empty = m_dir / "empty-hive";
    fs::create_directories(empty);
    m_env["PELORIN_HIVE"] = empty.string();
    const fs::path folder = kFixtures / "scene_info";
    const std::string scene = (folder / "main.x3d").string();
    const auto bytes = [&](const char* file) { return std::to_string(fs::file_size(folder / file)); };

    const Finished text = Run({"--info", scene});
    EXPECT_EQ(text.status, 0) << text.err;
    for (const std::string& part : {
             "Scene: " + scene + "\n",
             std::string("Shapes: 5\nTriangles: 26\nLines: 3\nPoints: 5\n"),
             std::string("Textures: 1\n  ImageTexture Red texture.png, 4 x 2 pixels\nInlines: 1\n  inlined.x3d\n"
                         "External prototypes: 0\nScripts: 1\nROUTEs: 1\nViewpoints: 2\nLights: 1\n"
                         "Bounding box: size 10 5 0, centre 1 0.5 0\n"),
             "Files: 3\n  main.x3d, " + bytes("main.x3d") + " bytes\n  texture.png, " + bytes("texture.png") +
                 " bytes\n  inlined.x3d, " + bytes("inlined.x3d") + " bytes\n",
             std::string("  Shape 5\n  Switch 1\n"),
         }) {
        EXPECT_NE(text.out.find(part), std::string::npos) << part << "\nnot in\n" << text.out;
    }

    const Finished json = Run({"--info=json", scene});
    EXPECT_EQ(json.status, 0) << json.err;
    const nlohmann::json report = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << json.out;
    EXPECT_EQ(report["shapes"], 5);
    EXPECT_EQ(report["triangles"], 26);
    EXPECT_EQ(report["nodes"]["Coordinate"], 4);
    EXPECT_EQ(report["nodeCount"], 25);
    EXPECT_EQ(report["textures"], nlohmann::json::parse(R"([{"type": "ImageTexture", "name": "Red",
                                                           "url": "texture.png", "width": 4, "height": 2}])"));
    EXPECT_EQ(report["inlines"], nlohmann::json::parse(R"([{"url": "inlined.x3d", "loaded": true}])"));
    EXPECT_EQ(report["boundingBox"], nlohmann::json::parse(R"({"size": [10, 5, 0], "center": [1, 0.5, 0]})"));
    EXPECT_EQ(report["files"][2]["path"], "inlined.x3d");
    EXPECT_EQ(report["totalBytes"].dump(), std::to_string(fs::file_size(folder / "main.x3d") +
                                                          fs::file_size(folder / "texture.png") +
                                                          fs::file_size(folder / "inlined.x3d")));
    EXPECT_GT(report["loadSeconds"].get<double>(), 0.0);

    WriteFile(Out("broken.x3d"), "<X3D><Scene><Shape>");
    for (const std::string& broken : {Out("broken.x3d"), Out("missing.x3d")}) {
        SCOPED_TRACE(broken);
        const Finished failed = Run({"--info=json", broken});
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.out, "");
        EXPECT_NE(failed.err.find("pelorinpr: cannot tell what " + broken + " holds: "), std::string::npos) << failed.err;
    }
    EXPECT_EQ(HiveFiles(empty), (std::map<std::string, std::string>{}));
}

// A page over the memory limit while it loads, in a loop that holds the
// page: the memory is the only reason given.
TEST_F(Screenshot, PageOverTheMemoryLimitIsToldAsThatAlone) {
    ASSERT_EQ(RunProgram({HIVECTL_PATH, "set", "HKLM\\Software\\Pelorin\\PelorinCtrl\\Settings", "MemoryLimitMB",
                          "600"},
                         m_env)
                  .status,
              0);
    for (const char* name : {"objects_in_a_blocking_loop", "typed_arrays_in_a_blocking_loop"}) {
        SCOPED_TRACE(name);
        const fs::path scene = kFixtures / "memory" / (std::string(name) + ".x3d");
        const std::string png = Out(std::string(name) + ".png");
        const Finished run = Run({"--timeout", "90", "--screenshot", png, scene.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(fs::exists(png));
        const std::string told = std::string("pelorinpr: ") + name + ".x3d: error: The player ran out of memory and "
                                 "stopped.\npelorinpr: cannot show " + scene.string() + " (the error above)\n";
        EXPECT_EQ(run.err, told);
        EXPECT_EQ(run.err.find("Unsupported result type"), std::string::npos) << run.err;
    }
}

// A file's name comes from whoever made the file: on the terminal it drives
// nothing, in the problem's place as in the reason.
TEST_F(Screenshot, SceneNameWithTerminalEscapesReachesTheTerminalPrintable) {
    const std::string name = "title \x1b]0;owned\x07 clear \x1b[2J\x1b[31mred.x3d";
    const std::string printable = "title  clear red.x3d";
    WriteFile(Out(name), "<X3D><Scene><Shape>");
    const Finished run = Run({"--screenshot", Out("shot.png"), Out(name)});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find_first_of("\x1b\x07"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("pelorinpr: " + printable + ":"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("pelorinpr: cannot show " + Out(printable) + " (the error above)"), std::string::npos)
        << run.err;
}

// The window cannot be narrower than its menu: below that, no picture of
// another size, but the smallest said; that size itself is given.
TEST_F(Screenshot, SizeBelowTheSmallestViewIsRefusedNamingTheSmallest) {
    const std::string scene = (kFixtures / "box_on_blue.x3d").string();
    const Finished tiny = Run({"--geometry", "1x1", "--screenshot", Out("tiny.png"), scene});
    EXPECT_EQ(tiny.status, 2);
    EXPECT_FALSE(fs::exists(Out("tiny.png")));
    std::smatch smallest;
    ASSERT_TRUE(std::regex_match(tiny.err, smallest,
                                 std::regex("pelorinpr: --geometry 1x1 is smaller than the window allows: its view is "
                                            "at least ([0-9]+)x([0-9]+) pixels\n")))
        << tiny.err;
    const std::string size = smallest[1].str() + "x" + smallest[2].str();
    const Finished least = Run({"--geometry", size, "--screenshot", Out("least.png"), scene});
    ASSERT_EQ(least.status, 0) << least.err;
    EXPECT_EQ(PngSize(Out("least.png")), size);
    // One pixel narrower is refused the same way.
    const std::string narrower = std::to_string(std::stoi(smallest[1].str()) - 1) + "x" + smallest[2].str();
    EXPECT_EQ(Run({"--geometry", narrower, "--screenshot", Out("narrower.png"), scene}).status, 2);
}

// A million triangles, no script: loading takes the page far longer than
// the time given.
void WriteLongLoadingScene(const fs::path& file) {
    constexpr int kSide = 710;
    std::string scene = "<X3D profile='Immersive' version='3.3'><Scene><Shape><IndexedTriangleSet index='";
    for (int y = 0; y + 1 < kSide; ++y) {
        for (int x = 0; x + 1 < kSide; ++x) {
            const int a = y * kSide + x;
            for (const int corner : {a, a + 1, a + kSide, a + 1, a + kSide + 1, a + kSide}) {
                scene += std::to_string(corner) + ' ';
            }
        }
    }
    scene += "'><Coordinate point='";
    for (int i = 0; i < kSide * kSide; ++i) scene += std::to_string(i % kSide) + ' ' + std::to_string(i / kSide) + " 0 ";
    WriteFile(file, scene + "'/></IndexedTriangleSet></Shape></Scene></X3D>\n");
}

// The page is stopped for what held it: a script that never returns, or a
// load still under way; the run says the time given ran out.
TEST_F(Screenshot, GivesUpAtTheTimeOutWithTheReasonThatHeldThePage) {
    const fs::path longLoad = m_dir / "long_load.x3d";
    WriteLongLoadingScene(longLoad);
    const struct {
        fs::path scene;
        const char* seconds;
        const char* reason;
    } cases[] = {
        {kFixtures / "hung_script.x3d", "2", "error: The scene's script did not return within "},
        {longLoad, "5", "error: The scene did not finish loading within "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene.filename().string());
        const std::string png = Out("timed_out.png");
        const Finished run = Run({"--timeout", c.seconds, "--screenshot", png, c.scene.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("pelorinpr: no screenshot of " + c.scene.string() + " within " + c.seconds +
                               " s: the time given by --timeout ran out\n"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(png));
    }
}

// Scenes that once stopped the window for good or for minutes, or took
// gigabytes: files that never end when opened, XML that took its check
// minutes, entities in texts that never were files. The run ends with the
// scene's problems said, well within the bound of Run.
class HostileInput : public Screenshot {
protected:
    void SetUp() override {
        Screenshot::SetUp();
        fs::create_directories(m_dir.Path() / "scene");
    }
    std::string InScene(const std::string& name) const { return m_dir / ("scene/" + name); }
};

TEST_F(HostileInput, NamedPipesInTheScenesFolderAreRefusedWithoutWaitingOnThem) {
    for (const char* pipe : {"pipe.x3d", "pipe.png", "pipe.txt"}) {
        ASSERT_EQ(::mkfifo(InScene(pipe).c_str(), 0600), 0) << pipe;
    }
    // An Inline and a texture name a pipe, and a script prints a text naming one.
    WriteFile(InScene("scene.x3d"), R"(<X3D profile='Immersive' version='3.3'><Scene>
<Background skyColor='0 0 1'/>
<Inline url='"pipe.x3d"'/>
<Shape><Appearance><Material diffuseColor='1 0 0'/><ImageTexture url='"pipe.png"'/></Appearance><Box/></Shape>
<Script><![CDATA[ecmascript:
function initialize () { print (new URL ("pipe.txt", Browser .currentScene .worldURL) .href); }
]]></Script>
</Scene></X3D>
)");
    const Finished run = Run({"--timeout", "30", "--screenshot", Out("pipes.png"), InScene("scene.x3d")});
    ASSERT_NE(run.status, -1) << "the previewer did not end: " << run.err;
    for (const char* pipe : {"pipe.x3d: not a regular file", "pipe.png: not a regular file",
                             "pipe.txt: not a regular file"}) {
        EXPECT_NE(run.err.find(pipe), std::string::npos) << run.err;
    }
}

// The files are there, above the scene's folder: refused, and said so in
// words beside each url as the scene wrote it.
TEST_F(HostileInput, ReferencesAboveTheScenesFolderAreRefusedInWords) {
    fs::create_directories(InScene("sub"));
    WriteFile(InScene("b.x3d"), "<X3D><Scene><Shape><Box/></Shape></Scene></X3D>\n");
    WriteFile(InScene("x.js"), "ecmascript:\nfunction initialize () { }\n");
    fs::copy_file(kFixtures / "textured/parts/green.png", InScene("a.png"));
    WriteFile(m_dir / "p.x3d", "<X3D><Scene><ProtoDeclare name='P'/></Scene></X3D>\n");
    WriteFile(InScene("sub/parentref.x3d"), R"(<X3D profile='Immersive' version='3.3'><Scene>
<ExternProtoDeclare name='P' url='"../../p.x3d#P"'/><ProtoInstance name='P'/>
<Inline url='"../b.x3d"'/>
<Script url='"../x.js"'/>
<Shape><Appearance><ImageTexture url='"../a.png"'/></Appearance><Box/></Shape>
</Scene></X3D>
)");
    const Finished run = Run({"--timeout", "30", "--screenshot", Out("above.png"), InScene("sub/parentref.x3d")});
    ASSERT_NE(run.status, -1) << "the previewer did not end: " << run.err;
    for (const char* url : {"../../p.x3d#P", "../b.x3d", "../x.js"}) {
        EXPECT_NE(run.err.find(std::string(url) + ": outside the scene's folder (the previewer serves only the "
                                                  "scene's folder)"),
                  std::string::npos)
            << url << "\n" << run.err;
    }
    EXPECT_EQ(run.err.find("pelorin:"), std::string::npos) << run.err;
}

TEST_F(HostileInput, HugeCommentsAndAttributesAreCheckedWithoutStoppingTheWindow) {
    // Compressed, so the test writes little; checked inflated, 200 MB each.
    const std::string filler(1 << 20, 'a');
    const struct {
        const char* name;
        const char* before;
        const char* after;
    } cases[] = {
        {"comment.x3d.gz", "<X3D><Scene><!--", "--><Shape></Scene></X3D>\n"},
        {"attribute.x3d.gz", "<X3D><Scene><WorldInfo info='", "'/><Shape></Scene></X3D>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gzFile packed = gzopen(InScene(c.name).c_str(), "wb1");
        ASSERT_NE(packed, nullptr);
        gzputs(packed, c.before);
        for (int megabytes = 0; megabytes < 200; ++megabytes) {
            gzwrite(packed, filler.data(), static_cast<unsigned>(filler.size()));
        }
        gzputs(packed, c.after);
        ASSERT_EQ(gzclose(packed), Z_OK);
        const Finished run = Run({"--timeout", "30", "--screenshot", Out("huge.png"), InScene(c.name)});
        ASSERT_NE(run.status, -1) << "the previewer did not end: " << run.err;
        EXPECT_EQ(run.status, 1);
        // The fault after the huge part, at its place.
        EXPECT_NE(run.err.find(std::string(c.name) + ":1:"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Shape"), std::string::npos) << run.err;
        fs::remove(InScene(c.name));
    }
}

// Every character but letters and digits as %XX, for a data: url.
std::string PercentEncoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0) {
            encoded += c;
        } else {
            encoded += {'%', kHex[byte >> 4], kHex[byte & 15]};
        }
    }
    return encoded;
}

TEST_F(HostileInput, EntitiesInADataUrlOrAScriptsSceneTextAreRefusedAndTheRestShows) {
    // Small enough to do no harm where it is expanded: 10 MB.
    std::string laughs = "<!DOCTYPE X3D [<!ENTITY l0 'lollollol!'>";
    for (int level = 1; level <= 6; ++level) {
        std::string expansion;
        for (int i = 0; i < 10; ++i) expansion += "&l" + std::to_string(level - 1) + ";";
        laughs += "<!ENTITY l" + std::to_string(level) + " '" + expansion + "'>";
    }
    laughs += "]><X3D><Scene><WorldInfo title='&l6;'/></Scene></X3D>";
    const std::string box = "<X3D><Scene><Shape><Appearance><Material diffuseColor='1 0 0'/></Appearance><Box/></Shape>"
                            "</Scene></X3D>";
    std::string script;
    for (const char c : laughs) script += c == '\'' ? std::string("\\'") : std::string(1, c);
    WriteFile(InScene("scene.x3d"), "<X3D profile='Immersive' version='3.3'><Scene>\n"
                                    "<Background skyColor='0 0 1'/>\n"
                                    "<Inline url='\"data:model/x3d+xml," + PercentEncoded(laughs) + "\"'/>\n"
                                    "<Inline url='\"data:model/x3d+xml," + PercentEncoded(box) + "\"'/>\n"
                                    "<Script><![CDATA[ecmascript:\n"
                                    "function initialize () { Browser .createX3DFromString ('" + script + "'); }\n"
                                    "]]></Script>\n"
                                    "</Scene></X3D>\n");
    const std::string png = Out("entities.png");
    const Finished run = Run({"--timeout", "60", "--geometry", "200x150", "--screenshot", png, InScene("scene.x3d")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string refused = "An XML text was not parsed: Its DOCTYPE declares XML entities";
    const std::size_t first = run.err.find(refused);
    EXPECT_NE(first, std::string::npos) << run.err;
    EXPECT_NE(run.err.find(refused, first + 1), std::string::npos) << "both texts: " << run.err;
    EXPECT_TRUE(Looks(PngPixel(png, 100, 75), kRed)) << PngPixel(png, 100, 75);
}

}  // namespace
