// Real scenes of the Web3D example archive, each alone in its folder as a
// user who saved one file has it: the previewer shows them (a picture,
// status 0) and says once per url field what it could not load.

#include "tests/player/hosted/screen_pixels.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const fs::path kArchive = fs::path(PLAYER_FIXTURE_DIR) / "archive";
const fs::path kArtifacts = fs::path(ARTIFACT_DIR) / "archive";

constexpr const char* kDriverFailure =
    "The graphics driver failed while drawing the scene: LLVM ERROR: Cannot emit physreg copy instruction";

class ArchiveScenes : public ::testing::Test {
protected:
    // Folders and a hive of the test's own, the player registered there.
    void SetUp() override {
        for (const auto& [variable, folder] : {std::pair{"PELORIN_HIVE", "hive"}, std::pair{"XDG_RUNTIME_DIR", "run"},
                                               std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CONFIG_HOME", "config"}}) {
            fs::create_directories(m_dir / folder);
            fs::permissions(m_dir / folder, fs::perms::owner_all);
            m_env[variable] = m_dir / folder;
        }
        const Finished registered = RunProgram({REGCOMPONENT_PATH, PLAYER_COMPONENT_PATH}, m_env);
        ASSERT_EQ(registered.status, 0) << registered.err;
    }

    // A screenshot of `scene`; status -1 when the previewer did not end
    // within a bound far above the --timeout given.
    Finished Shoot(const fs::path& scene, const std::string& png, const Environment& more = {}) {
        Environment env = m_env;
        env.insert(more.begin(), more.end());
        // The driver keeps the shaders it compiled on disk: each run
        // compiles its own, as on a first run.
        env["XDG_CACHE_HOME"] = m_dir / ("cache" + std::to_string(++m_runs));
        ChildProcess previewer({PELORINPR_PATH, "--timeout", "40", "--screenshot", png, scene.string()}, env);
        const auto status = previewer.Wait(std::chrono::seconds(120));
        return {status.value_or(-1), previewer.Out(), previewer.Err()};
    }
    std::string Out(const std::string& name) const { return m_dir / name; }

    TempDir m_dir;
    Environment m_env;
    int m_runs = 0;
};

Rgb PngPixel(const std::string& png, int x, int y) {
    const std::string crop = "1x1+" + std::to_string(x) + "+" + std::to_string(y);
    const std::string rgb = RunProgram({"convert", png, "-crop", crop, "-depth", "8", "rgb:-"}).out;
    if (rgb.size() != 3) return Rgb{-1, -1, -1};
    return Rgb{static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]), static_cast<unsigned char>(rgb[2])};
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

bool Near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= 24 && std::abs(a.g - b.g) <= 24 && std::abs(a.b - b.b) <= 24;
}

TEST_F(ArchiveScenes, ShowWithWhatTheirFolderLacksToldOncePerUrlField) {
    const struct {
        const char* name;
        fs::path scene;
        int x, y;
        Rgb colour;  // what the picture shows there
        std::vector<std::string> told;
    } cases[] = {
        // Thick lines: the shader Mesa's llvmpipe failed to compile.
        {"local fog",
         kArchive / "local_fog" / "LocalFogEffectsTest.x3d",
         20, 300, {128, 128, 0},  // the background's ground colour
         {"LocalFogEffectsTest.x3d:85:9: error: Figure23_1FogTestWorld.x3d, Figure23_1FogTestWorld.wrl: not found beside "
          "the scene; 2 web addresses not fetched (the previewer does not go online)\n",
          "LocalFogEffectsTest.x3d:238:7: error: HeadsUpDisplayPrototype.x3d#HeadsUpDisplay, "
          "HeadsUpDisplayPrototype.wrl#HeadsUpDisplay: not found beside the scene; 2 web addresses not fetched (the "
          "previewer does not go online)\n"}},
        {"pong",
         kArchive / "pong" / "PongGame.x3d",
         197, 336, {230, 230, 230},  // the left paddle
         {"PongGame.x3d:131:7: error: pong.wav: not found beside the scene; 1 web address not fetched (the previewer does "
          "not go online)\n"}},
        // Four external prototypes of one missing library: each fails at
        // once, and the shapes show without their materials.
        {"external prototypes",
         kArchive / "extern_proto" / "Figure31_3MaterialExternalPrototypes.x3d",
         150, 300, {255, 255, 255},  // the box
         {"Figure31_2MaterialPrototypesLibrary.wrl#Aqua, Figure31_2MaterialPrototypesLibrary.x3d#Aqua: not found "
          "beside the scene; 2 web addresses not fetched (the previewer does not go online)\n",
          "Figure31_2MaterialPrototypesLibrary.wrl#Copper, Figure31_2MaterialPrototypesLibrary.x3d#Copper: not found "
          "beside the scene; 2 web addresses not fetched (the previewer does not go online)\n"}},
    };
    fs::create_directories(kArtifacts);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string png = Out(std::string(c.name) + ".png");
        const Finished shot = Shoot(c.scene, png);
        EXPECT_EQ(shot.status, 0) << shot.err;
        ASSERT_TRUE(fs::exists(png)) << shot.err;
        fs::copy_file(png, kArtifacts / (std::string(c.name) + ".png"), fs::copy_options::overwrite_existing);
        const Rgb seen = PngPixel(png, c.x, c.y);
        EXPECT_TRUE(Near(seen, c.colour)) << seen << " where " << c.colour << " was expected";
        // Once, also where the scene was shown again after its driver failed.
        for (const std::string& line : c.told) EXPECT_EQ(Occurrences(shot.err, line), 1u) << line << shot.err;
        EXPECT_EQ(shot.err.find("Load failed"), std::string::npos) << shot.err;
        EXPECT_EQ(shot.err.find("Couldn't load URL"), std::string::npos) << shot.err;
    }
}

// With the driver's vector width the user chose, the player has no other
// way to draw: the failure is said in words, with the driver's own line,
// which the player passes on to standard error only inside its own words.
TEST_F(ArchiveScenes, ADriverThatFailsIsNamedWithItsOwnLine) {
    const std::string png = Out("pong.png");
    const Finished fallback = Shoot(kArchive / "pong" / "PongGame.x3d", png);
    if (fallback.err.find(kDriverFailure) == std::string::npos) {
        GTEST_SKIP() << "this machine's graphics driver draws thick lines";
    }
    EXPECT_NE(fallback.err.find(std::string("PongGame.x3d: warning: ") + kDriverFailure +
                                "; shown again with the driver's 128-bit vectors\n"),
              std::string::npos)
        << fallback.err;
    EXPECT_EQ(Occurrences("\n" + fallback.err, "\nLLVM ERROR: "), 0u) << fallback.err;
    fs::remove(png);
    const Finished failed = Shoot(kArchive / "pong" / "PongGame.x3d", png, {{"LP_NATIVE_VECTOR_WIDTH", "256"}});
    EXPECT_EQ(failed.status, 1);
    EXPECT_FALSE(fs::exists(png));
    EXPECT_NE(failed.err.find(std::string("PongGame.x3d: error: ") + kDriverFailure + "\n"), std::string::npos)
        << failed.err;
    EXPECT_EQ(failed.err.find("ended unexpectedly"), std::string::npos) << failed.err;
    EXPECT_EQ(Occurrences("\n" + failed.err, "\nLLVM ERROR: "), 0u) << failed.err;
}

}  // namespace
