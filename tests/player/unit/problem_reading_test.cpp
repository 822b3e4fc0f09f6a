// How what the page says becomes a problem the author can act on: the
// player's URLs as paths beside the scene, the place where X_ITE names
// only a node, a DEF or a field, files that could not be read, and XML
// that is not well-formed with its line and column.

#include "problem_reading.h"
#include "problem_xml_check.h"
#include "scheme_files.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using player::Problem;
using player::ProblemReader;
using player::SceneUrl;
using player::Severity;
using testing_support::TempDir;
using testing_support::WriteFile;

// Checks how ProblemReader turns messages and URLs into a Problem with text, file, line and
// column, and how XmlFaultOf finds the first fault in plain and gzipped XML. The reader tests
// share a fixture with this scene on disk, and the expected places count its lines and columns
// from 1, with 0 for no known place. Moving a line or changing an indent here therefore changes
// the numbers expected further down.
const char* const kScene =
    "<X3D>\n"
    "  <Scene>\n"
    "    <Material DEF='Red' transparency=\"lots\"/>\n"
    "    <ImageTexture url='\"textures/missing.png\"'/>\n"
    "    <Blob/>\n"
    "    <Script DEF=\"Thrower\"/>\n"
    "    <Box sise='1'/>\n"
    "  </Scene>\n"
    "</X3D>\n";

// Gives each test a fresh folder and a fresh reader, so the reader's count of repeated messages
// starts anew.
class ProblemReading : public ::testing::Test {
protected:
    // Runs after the members are built, so the reader exists before the scene file does. The
    // folder name holds a space to make its URLs need escaping.
    void SetUp() override {
        fs::create_directories(dir.Path() / "with space/inner");
        WriteFile(dir / "with space/scene.x3d", kScene);
        WriteFile(dir / "with space/inner/part.x3d", "<X3D>\n<Scene>\n<Unknown/>\n</Scene>\n</X3D>\n");
    }
    // Page number 4 is arbitrary; other origins are tried where they matter.
    std::string Url(const std::string& relative) const { return SceneUrl(player::PageOrigin(4), folder / relative); }

    TempDir dir;
    // Members are initialised in the order they are declared: the folder needs dir, and the reader
    // needs the folder.
    const fs::path folder = dir.Path() / "with space";
    ProblemReader reader{folder / "scene.x3d"};
};

// Files in the scene's folder or below are read as relative paths, and files outside it as
// absolute ones: "../x.png" becomes the full path of x.png in the parent folder. A URL counts only
// with a real page origin, numbered or not, so "player-x" stays as it was said.
TEST_F(ProblemReading, PlayerUrlsReadAsPathsBesideTheScene) {
    const struct {
        std::string said;
        std::string read;
    } cases[] = {
        {"Couldn't load URL '" + Url("inner/part.x3d") + "'.", "Couldn't load URL 'inner/part.x3d'."},
        {"at " + Url("scene.x3d") + ", then", "at scene.x3d, then"},
        // X_ITE ends some quoted URLs with its own colon.
        {"Error loading '" + Url("inner/part.x3d") + ":' error", "Error loading 'inner/part.x3d' error"},
        {"the page 'pelorin://player/app/index.html'", "the page 'pelorin://player/app/index.html'"},
        {"outside '" + SceneUrl(player::PageOrigin(4), "/elsewhere/x.x3d") + "'", "outside '/elsewhere/x.x3d'"},
        {"two pages: " + SceneUrl("pelorin://player", folder / "scene.x3d") + " " +
             SceneUrl(player::PageOrigin(31), folder / "inner/part.x3d"),
         "two pages: scene.x3d inner/part.x3d"},
        {"not a page: pelorin://player-x/scene" + folder.string() + "/scene.x3d",
         "not a page: pelorin://player-x/scene" + folder.string() + "/scene.x3d"},
        {"above '" + Url("../x.png") + "'", "above '" + (dir.Path() / "x.png").string() + "'"},
        {"no URL at all", "no URL at all"},
    };
    for (const auto& c : cases) {
        const Problem problem = reader.Read(Severity::Info, c.said);
        EXPECT_EQ(problem.text, c.read) << c.said;
        EXPECT_EQ(problem.file, "scene.x3d") << c.said;
        EXPECT_EQ(problem.line, 0) << "printed text has no place: " << c.said;
    }
}

// The most exact name wins: for Material 'Red' with field 'transparency' the place is the
// attribute at column 25, not the DEF at column 15. An element is placed at its opening bracket, a
// DEF at the attribute's first letter. A "world url" in the message chooses the file searched, so
// 'Unknown' is found in inner/part.x3d. A name that is not found leaves line and column 0.
TEST_F(ProblemReading, NamesBecomeTheLineAndColumnOfTheirFirstOccurrence) {
    const struct {
        std::string said;
        std::string file;
        int line;
        int column;
    } cases[] = {
        {"XML Parser: Unknown node type 'Blob'. You probably have...", "scene.x3d", 5, 5},
        {"JavaScript Error in Script 'Thrower', in function 'initialize'\nworld url is '" + Url("scene.x3d") +
             "': Error: thrown",
         "scene.x3d", 6, 13},
        {"Material 'Red': field 'transparency' (SFFloat) does not take \"lots\".", "scene.x3d", 3, 25},
        {"Box has no field 'sise'.", "scene.x3d", 7, 10},
        {"JavaScript Error in Script 'Unknown', in function 'initialize'\nworld url is '" + Url("inner/part.x3d") +
             "': Error",
         "inner/part.x3d", 3, 1},
        {"Something 'NowhereInTheFile' happened", "scene.x3d", 0, 0},
    };
    for (const auto& c : cases) {
        const Problem problem = reader.Read(Severity::Warning, c.said);
        EXPECT_EQ(problem.file, c.file) << c.said;
        EXPECT_EQ(problem.line, c.line) << c.said;
        EXPECT_EQ(problem.column, c.column) << c.said;
    }
}

// Two identical mistakes are told in the same words: each at its own
// place, in the order X_ITE meets them; told once more than the file holds
// them, at the first place again.
TEST_F(ProblemReading, IdenticalMessagesArePlacedAtSuccessivePlaces) {
    WriteFile(folder / "twice.x3d",
              "<X3D><Scene>\n"
              "<Shape><Box sise='1'/>\n"
              "<ImageTexture url='\"gone.png\"'/></Shape>\n"
              "<Shape><Box sise='2'/>\n"
              "<ImageTexture url='\"gone.png\"'/></Shape>\n"
              "</Scene></X3D>\n");
    ProblemReader twice{folder / "twice.x3d"};
    for (const int line : {2, 4, 2}) {
        const Problem problem = twice.Read(Severity::Warning, "Box has no field 'sise'.");
        EXPECT_EQ(problem.line, line);
        EXPECT_EQ(problem.column, 13);
    }
    // Here the column is 1, the element's bracket, and not the place where the address is written.
    for (const int line : {3, 5, 3}) {
        EXPECT_EQ(twice.AboutUrlField(Severity::Error, "gone.png is missing", Url("twice.x3d"), {"gone.png"}),
                  (Problem{Severity::Error, "twice.x3d", line, 1, "gone.png is missing"}));
    }
    EXPECT_EQ(twice.Read(Severity::Warning, "Box has no field 'sise'.").line, 4)
        << "each message keeps its own count";
}

TEST_F(ProblemReading, AnUnreadableFileIsNamedAsWrittenAndOnDiskWithTheReason) {
    const Problem problem =
        reader.Read(Severity::Warning, "Error loading image '" + Url("textures/missing.png") + ":' error");
    EXPECT_EQ(problem.text, "Error loading image 'textures/missing.png' error; " +
                                (folder / "textures/missing.png").string() + ": No such file or directory");
    EXPECT_EQ(problem.file, "scene.x3d");
    EXPECT_EQ(problem.line, 4);
    EXPECT_EQ(problem.column, 25) << "where the URL is written";
}

// A url field is told at the element holding it, wherever else its
// address is written first: in a comment, a meta's content, a longer name.
TEST_F(ProblemReading, AUrlFieldIsPlacedAtTheElementHoldingIt) {
    WriteFile(folder / "fields.x3d",
              "<X3D><head><meta content='sky.png' name='Image'/></head>\n"
              "<!-- <Background frontUrl='\"sky.png\"'/> -->\n"
              "<Scene><ImageTexture url='\"old_sky.png\" \"sky.png\"'/>\n"
              "  <Background skyColor='0 0 1'\n"
              "    frontUrl='\"sky.png\" \"https://example.org/sky.png\"'/>\n"
              "  <Inline url=\"&quot;part.x3d#Top&quot;\"/>\n"
              "  <ImageTexture url='\"sky.png\" \"https://example.org/box.png\"'/></Scene></X3D>\n");
    const struct {
        std::string world;
        std::vector<std::string> addresses;
        std::string file;
        int line;
        int column;
    } cases[] = {
        {Url("fields.x3d"), {"sky.png", "https://example.org/sky.png"}, "fields.x3d", 4, 3},
        // The same first address, another field: the element holding all.
        {Url("fields.x3d"), {"sky.png", "https://example.org/box.png"}, "fields.x3d", 7, 3},
        {Url("fields.x3d"), {"sky.png", "elsewhere.png"}, "fields.x3d", 3, 8},
        {Url("fields.x3d"), {"part.x3d#Top"}, "fields.x3d", 6, 3},
        {Url("inner/part.x3d"), {"Unknown"}, "inner/part.x3d", 0, 0},
        // Not a file beside the scene: the scene, without a place.
        {"https://example.org/world.x3d", {"sky.png"}, "scene.x3d", 0, 0},
    };
    for (const auto& c : cases) {
        const Problem problem = reader.AboutUrlField(Severity::Error, "said", c.world, c.addresses);
        EXPECT_EQ(problem, (Problem{Severity::Error, c.file, c.line, c.column, "said"})) << c.addresses.back();
    }
}

// The page's checks place their problems themselves: the file named as
// beside the scene, the place as given.
TEST_F(ProblemReading, AProblemThePagePlacedKeepsItsPlaceInItsFile) {
    EXPECT_EQ(reader.AboutFileAt(Severity::Warning, "said", Url("inner/part.x3d"), 3, 2),
              (Problem{Severity::Warning, "inner/part.x3d", 3, 2, "said"}));
    EXPECT_EQ(reader.AboutFileAt(Severity::Error, "said", "https://example.org/world.x3d", 3, 2),
              (Problem{Severity::Error, "scene.x3d", 0, 0, "said"}))
        << "a file the player does not serve: the scene, without a place";
}

TEST(XmlCheck, FaultsOfXmlSceneFilesWithTheirPlace) {
    const TempDir dir;
    WriteFile(dir / "good.x3d", "<?xml version='1.0'?>\n<X3D><Scene/></X3D>\n");
    WriteFile(dir / "broken.x3d", "<X3D>\n  <Scene>\n    <Shape>\n  </Scene>\n</X3D>\n");
    WriteFile(dir / "undeclared.x3d", "<X3D>\n<Scene>&nbsp;</Scene>\n</X3D>\n");
    const std::string packed = dir / "broken.x3dz";
    // The file must be closed before it is checked, because gzclose writes out what is still
    // buffered.
    gzFile gz = gzopen(packed.c_str(), "wb");
    const std::string text = "<X3D>\n<Scene a='1' a='2'/>\n</X3D>\n";
    gzwrite(gz, text.data(), static_cast<unsigned>(text.size()));
    gzclose(gz);

    EXPECT_FALSE(player::XmlFaultOf(dir / "good.x3d"));
    EXPECT_FALSE(player::XmlFaultOf(dir / "absent.x3d")) << "its reader says why";
    const auto broken = player::XmlFaultOf(dir / "broken.x3d");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->line, 4);
    EXPECT_GT(broken->column, 0);
    EXPECT_NE(broken->reason.find("Shape"), std::string::npos) << broken->reason;
    const auto entity = player::XmlFaultOf(dir / "undeclared.x3d");
    ASSERT_TRUE(entity);
    // XML itself defines only lt, gt, amp, quot and apos, so nbsp without a declaration is a
    // fault.
    EXPECT_EQ(entity->line, 2);
    const auto inflated = player::XmlFaultOf(packed);
    ASSERT_TRUE(inflated) << "read inflated";
    EXPECT_EQ(inflated->line, 2);
    EXPECT_NE(inflated->reason.find("redefined"), std::string::npos) << inflated->reason;
}

TEST(XmlCheck, AFaultPastTwoGigabytesOnItsLineHasNoColumn) {
    const TempDir dir;
    const std::string packed = dir / "long.x3d.gz";
    gzFile gz = gzopen(packed.c_str(), "wb1");
    gzputs(gz, "<X3D><Scene><!--");
    const std::string filler(16 << 20, 'a');
    for (int i = 0; i < 129; ++i) gzwrite(gz, filler.data(), static_cast<unsigned>(filler.size()));
    gzputs(gz, "--><Shape></Scene></X3D>\n");
    gzclose(gz);
    const auto fault = player::XmlFaultOf(packed);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->line, 1);
    EXPECT_EQ(fault->column, 0) << "not a wrapped count";
    EXPECT_NE(fault->reason.find("Shape"), std::string::npos) << fault->reason;
}

TEST(XmlCheck, OnlyXmlEncodingsAreChecked) {
    // Letter case does not matter and a final .gz is looked through, so a.x3d.gz counts and
    // a.x3dv.gz does not. A bare "x3d" has no extension.
    const struct {
        const char* name;
        bool xml;
    } cases[] = {
        {"a.x3d", true}, {"a.X3D", true}, {"a.x3dz", true}, {"a.x3d.gz", true}, {"a.x3dv", false},
        {"a.x3dvz", false}, {"a.wrl", false}, {"a.x3dv.gz", false}, {"x3d", false}, {"a.png", false},
    };
    for (const auto& c : cases) EXPECT_EQ(player::IsXmlSceneFile(c.name), c.xml) << c.name;
}

}  // namespace
