// The previewer's command line, read before any window or display.

#include "command_line.h"

#include "tests/support/child_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace pelorinpr;
using Action = CommandLine::Action;
namespace fs = std::filesystem;

// The program itself, on no display: what it answers before it looks for one.
testing_support::Finished RunWithoutDisplay(const std::vector<std::string>& arguments,
                                            testing_support::Environment noDisplay = {}) {
    // An empty optional takes the variable out of the child's environment, so the outcome doesn't
    // depend on the desktop the tests run on. Callers can add other variables through the
    // parameter.
    noDisplay["DISPLAY"] = std::nullopt;
    noDisplay["WAYLAND_DISPLAY"] = std::nullopt;
    // The program's path goes first, as in any argv. Callers give just the arguments, unlike the
    // calls to ParseCommandLine, whose lists begin with the program's name.
    std::vector<std::string> argv{PELORINPR_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return testing_support::RunProgram(argv, noDisplay);
}

// Each row lists every field checked, so an option that disturbs another one's value shows up.
// Blanks around a plain scene path are cut, a second scene is ignored, "--" ends the options, and
// of --version and --help the first one given wins.
TEST(PreviewerCommandLine, ArgumentListsAndWhatTheyAskFor) {
    const std::optional<Geometry> none;
    const struct {
        std::vector<std::string> arguments;
        Action action;
        std::string scene;
        std::optional<Geometry> geometry;
        std::string viewpoint;
        std::string screenshot;
        int timeout;
        // Has a default so that rows without a thumbnail can leave it out. In the rows with one,
        // 128 is drawn at 256 x 192 and 1024 at 1024 x 768, both four to three, with a timeout of
        // 10 instead of 30. Where --help follows, neither geometry nor timeout is changed.
        int thumbnail = 0;
    } cases[] = {
        {{"pelorinpr"}, Action::Run, "", none, "", "", 30},
        {{"pelorinpr", " /s/park.x3d\t"}, Action::Run, "/s/park.x3d", none, "", "", 30},
        {{"pelorinpr", "/s/a.x3d", "/s/ignored.x3d"}, Action::Run, "/s/a.x3d", none, "", "", 30},
        // What used to be taken as a scene path.
        {{"pelorinpr", "--help"}, Action::Help, "", none, "", "", 30},
        {{"pelorinpr", "/s/a.x3d", "--version"}, Action::Version, "/s/a.x3d", none, "", "", 30},
        {{"pelorinpr", "--version", "--help"}, Action::Version, "", none, "", "", 30},
        {{"pelorinpr", "--", "--help"}, Action::Run, "--help", none, "", "", 30},
        {{"pelorinpr", "-"}, Action::Run, "-", none, "", "", 30},
        {{"pelorinpr", "--geometry", "640x480", "/s/a.x3d"},
         Action::Run, "/s/a.x3d", Geometry{640, 480, std::nullopt, std::nullopt}, "", "", 30},
        {{"pelorinpr", "--geometry=640x480+0+20", "/s/a.x3d"}, Action::Run, "/s/a.x3d", Geometry{640, 480, 0, 20}, "",
         "", 30},
        {{"pelorinpr", "--screenshot", "out.png", "--viewpoint", "Entrance hall", "--timeout", "5", "/s/a.x3d"},
         Action::Run, "/s/a.x3d", none, "Entrance hall", "out.png", 5},
        {{"pelorinpr", "/s/a.x3d", "--screenshot=o.png", "--viewpoint=V1"}, Action::Run, "/s/a.x3d", none, "V1",
         "o.png", 30},
        // A file manager's path is taken exactly; small pictures are drawn
        // larger and scaled down, large ones at their size.
        {{"pelorinpr", "--thumbnail", "128", " /s/a b.x3d", "/t/-o.png"}, Action::Run, " /s/a b.x3d",
         Geometry{256, 192, std::nullopt, std::nullopt}, "", "/t/-o.png", 10, 128},
        {{"pelorinpr", "--thumbnail", "1024", "-a.x3d", "o.png"}, Action::Run, "-a.x3d",
         Geometry{1024, 768, std::nullopt, std::nullopt}, "", "o.png", 10, 1024},
        {{"pelorinpr", "--thumbnail", "1", "a.x3d", "o.png", "--help"}, Action::Help, "", none, "", "o.png", 30, 1},
    };
    for (const auto& c : cases) {
        std::string line;
        // The brackets make blanks and tabs at an argument's ends visible in a failure's trace.
        for (const std::string& argument : c.arguments) line += "[" + argument + "]";
        SCOPED_TRACE(line);
        const CommandLine parsed = ParseCommandLine(c.arguments);
        // A refusal's text is printed with the failure, as it tells why a list expected to run did
        // not.
        EXPECT_EQ(parsed.action, c.action) << parsed.refusal;
        EXPECT_EQ(parsed.scenePath, c.scene);
        EXPECT_EQ(parsed.geometry, c.geometry);
        EXPECT_EQ(parsed.viewpoint, c.viewpoint);
        EXPECT_EQ(parsed.screenshotPath, c.screenshot);
        EXPECT_EQ(parsed.timeoutSeconds, c.timeout);
        EXPECT_EQ(parsed.thumbnailSize, c.thumbnail);
    }
}

TEST(PreviewerCommandLine, CompareTakesAReferenceAndAPercentage) {
    // Given no tolerance, a comparison starts from 0, and without --antialias the sample count
    // stays 0, a value the option itself refuses, so it can stand for "not asked for".
    const CommandLine exact = ParseCommandLine({"pelorinpr", "--compare", "r.png", "--screenshot", "o.png", "a.x3d"});
    EXPECT_EQ(exact.action, Action::Run) << exact.refusal;
    EXPECT_EQ(exact.comparePath, "r.png");
    EXPECT_EQ(exact.tolerance, 0.0);
    EXPECT_FALSE(exact.transparent);
    EXPECT_EQ(exact.samples, 0);
    EXPECT_EQ(ParseCommandLine({"pelorinpr", "--screenshot", "o.png", "--antialias=8", "a.x3d"}).samples, 8);
    EXPECT_TRUE(ParseCommandLine({"pelorinpr", "--screenshot", "o.png", "--transparent", "a.x3d"}).transparent);
    // An empty percent means the text is refused. Both ends of the range, 0 and 100, are accepted;
    // exponents, "nan", a percent sign and an empty text are not.
    const struct {
        const char* tolerance;
        std::optional<double> percent;
    } cases[] = {{"0.25", 0.25}, {"100", 100.0}, {"0", 0.0}, {"100.5", std::nullopt}, {"-1", std::nullopt},
                 {"1e2", std::nullopt}, {"nan", std::nullopt}, {"", std::nullopt}, {"2%", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tolerance);
        // The value is joined with = so that the empty text reaches the option as its value. The
        // tolerance also stands before --compare, so whether the two go together can't be decided
        // until the whole list is read.
        const CommandLine parsed = ParseCommandLine(
            {"pelorinpr", "--screenshot", "o.png", std::string("--tolerance=") + c.tolerance, "--compare=r.png", "a.x3d"});
        if (c.percent) {
            EXPECT_EQ(parsed.action, Action::Run) << parsed.refusal;
            // An exact comparison is fine here: 0.25, 100 and 0 have exact binary forms.
            EXPECT_EQ(parsed.tolerance, *c.percent);
        } else {
            EXPECT_EQ(parsed.refusal, std::string("--tolerance wants a percentage from 0 to 100, not \"") +
                                          c.tolerance + "\"");
        }
    }
}

// --check takes every plain argument as a scene, in order.
TEST(PreviewerCommandLine, CheckTakesEveryScene) {
    // An option between two scenes doesn't end the list, the blank before the first is cut, and
    // after "--" a name that starts with a dash is a scene as well.
    const CommandLine parsed = ParseCommandLine({"pelorinpr", "--check", " a.x3d", "--timeout=5", "b/c.x3dv", "--", "-d.x3d"});
    EXPECT_EQ(parsed.action, Action::Run) << parsed.refusal;
    EXPECT_TRUE(parsed.check);
    EXPECT_EQ(parsed.checkScenes, (std::vector<std::string>{"a.x3d", "b/c.x3dv", "-d.x3d"}));
    EXPECT_EQ(parsed.timeoutSeconds, 5);
    EXPECT_FALSE(ParseCommandLine({"pelorinpr", "a.x3d", "b.x3d"}).check);
}

// --info is plain text unless =json says otherwise; its scene is the first
// plain argument.
TEST(PreviewerCommandLine, InfoTakesTextOrJson) {
    // The format can be given only with =, so in "--info a.x3d" the next argument is the scene and
    // not a format.
    const struct {
        std::vector<std::string> arguments;
        bool json;
    } cases[] = {
        {{"pelorinpr", "--info", " a.x3d"}, false},
        {{"pelorinpr", "a.x3d", "--info=text"}, false},
        {{"pelorinpr", "--info=json", "--timeout", "5", "a.x3d"}, true},
    };
    for (const auto& c : cases) {
        // The second argument differs in each row, so it is enough to tell them apart.
        SCOPED_TRACE(c.arguments[1]);
        const CommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.action, Action::Run) << parsed.refusal;
        EXPECT_TRUE(parsed.info);
        EXPECT_EQ(parsed.infoJson, c.json);
        EXPECT_EQ(parsed.scenePath, "a.x3d");
    }
    EXPECT_FALSE(ParseCommandLine({"pelorinpr", "a.x3d"}).info);
}

// Each refusal is compared word for word, since the user sees it. A fault later in the list still
// counts after --help, so "--help --bogus" is refused. An option that takes a value takes the next
// argument even if it starts with a dash: "--time -1" is refused for its range and not as an
// unknown option.
TEST(PreviewerCommandLine, RefusedWithTheReason) {
    // Limits are tried just outside: thumbnail 0 and 4097, antialias 0 and 17, frames 0 and
    // 1000001, time 1000000000.5. A thumbnail also writes a picture, yet --compare and --time
    // refuse it, because they want --screenshot itself.
    const struct {
        std::vector<std::string> arguments;
        std::string refusal;
    } cases[] = {
        {{"pelorinpr", "--bogus"}, "unknown option --bogus"},
        {{"pelorinpr", "-h"}, "unknown option -h"},
        {{"pelorinpr", "--help", "--bogus"}, "unknown option --bogus"},
        {{"pelorinpr", "--help=1"}, "--help takes no value"},
        {{"pelorinpr", "/s/a.x3d", "--geometry"}, "--geometry needs a value"},
        {{"pelorinpr", "--viewpoint=", "/s/a.x3d"}, "--viewpoint needs a value"},
        {{"pelorinpr", "--screenshot", "o.png"}, "--screenshot needs a scene"},
        {{"pelorinpr", "--check"}, "--check needs a scene"},
        {{"pelorinpr", "--check=yes", "a.x3d"}, "--check takes no value"},
        {{"pelorinpr", "--check", "--screenshot", "o.png", "a.x3d"}, "--check and --screenshot do not go together"},
        {{"pelorinpr", "--timeout", "0", "/s/a.x3d"}, "--timeout wants whole seconds from 1 up, not \"0\""},
        {{"pelorinpr", "--timeout", "1.5", "/s/a.x3d"}, "--timeout wants whole seconds from 1 up, not \"1.5\""},
        {{"pelorinpr", "--geometry", "800", "/s/a.x3d"},
         "--geometry wants WIDTHxHEIGHT or WIDTHxHEIGHT+X+Y, not \"800\""},
        {{"pelorinpr", "--thumbnail", "128", "a.x3d"}, "--thumbnail needs SIZE SCENE OUT.png"},
        {{"pelorinpr", "--thumbnail", "128", "a.x3d", ""}, "--thumbnail needs SIZE SCENE OUT.png"},
        {{"pelorinpr", "--thumbnail=128", "a.x3d", "o.png"}, "--thumbnail needs SIZE SCENE OUT.png"},
        {{"pelorinpr", "--thumbnail", "0", "a.x3d", "o.png"},
         "--thumbnail wants a size in pixels from 1 to 4096, not \"0\""},
        {{"pelorinpr", "--thumbnail", "4097", "a.x3d", "o.png"},
         "--thumbnail wants a size in pixels from 1 to 4096, not \"4097\""},
        {{"pelorinpr", "--thumbnail", "128", "a.x3d", "o.png", "b.x3d"},
         "--thumbnail takes no scene or other option besides its own"},
        {{"pelorinpr", "--geometry", "64x48", "--thumbnail", "128", "a.x3d", "o.png"},
         "--thumbnail takes no scene or other option besides its own"},
        {{"pelorinpr", "--thumbnail", "128", "a.x3d", "o.png", "--screenshot", "p.png"},
         "--thumbnail takes no scene or other option besides its own"},
        {{"pelorinpr", "--compare", "r.png", "a.x3d"}, "--compare goes with --screenshot"},
        {{"pelorinpr", "--compare", "r.png", "--thumbnail", "128", "a.x3d", "o.png"}, "--compare goes with --screenshot"},
        {{"pelorinpr", "--tolerance", "1", "--screenshot", "o.png", "a.x3d"}, "--tolerance goes with --compare"},
        {{"pelorinpr", "--compare=", "--screenshot", "o.png", "a.x3d"}, "--compare needs a value"},
        {{"pelorinpr", "--transparent", "a.x3d"}, "--transparent goes with --screenshot"},
        {{"pelorinpr", "--antialias", "4", "a.x3d"}, "--antialias goes with --screenshot"},
        {{"pelorinpr", "--antialias", "0", "--screenshot", "o.png", "a.x3d"},
         "--antialias wants samples per pixel from 1 to 16, not \"0\""},
        {{"pelorinpr", "--antialias=17", "--screenshot", "o.png", "a.x3d"},
         "--antialias wants samples per pixel from 1 to 16, not \"17\""},
        {{"pelorinpr", "--transparent=1", "--screenshot", "o.png", "a.x3d"}, "--transparent takes no value"},
        {{"pelorinpr", "--time", "-1", "--screenshot", "o.png", "a.x3d"},
         "--time wants seconds after the load, from 0 to 1000000000, not \"-1\""},
        {{"pelorinpr", "--time=soon", "--screenshot", "o.png", "a.x3d"},
         "--time wants seconds after the load, from 0 to 1000000000, not \"soon\""},
        {{"pelorinpr", "--time=nan", "--screenshot", "o.png", "a.x3d"},
         "--time wants seconds after the load, from 0 to 1000000000, not \"nan\""},
        {{"pelorinpr", "--time=1e3", "--screenshot", "o.png", "a.x3d"},
         "--time wants seconds after the load, from 0 to 1000000000, not \"1e3\""},
        {{"pelorinpr", "--time", "2", "a.x3d"}, "--time goes with --screenshot"},
        {{"pelorinpr", "--time", "2", "--thumbnail", "128", "a.x3d", "o.png"}, "--time goes with --screenshot"},
        {{"pelorinpr", "--frames", "0", "--screenshot", "f%d.png", "a.x3d"},
         "--frames wants a number of pictures from 1 to 1000000, not \"0\""},
        {{"pelorinpr", "--frames", "1000001", "--screenshot", "f%d.png", "a.x3d"},
         "--frames wants a number of pictures from 1 to 1000000, not \"1000001\""},
        {{"pelorinpr", "--time", "1000000000.5", "--screenshot", "o.png", "a.x3d"},
         "--time wants seconds after the load, from 0 to 1000000000, not \"1000000000.5\""},
        {{"pelorinpr", "--frames", "3", "a.x3d"}, "--frames goes with --screenshot"},
        {{"pelorinpr", "--fps", "10", "--screenshot", "o.png", "a.x3d"}, "--fps goes with --frames"},
        {{"pelorinpr", "--fps", "0", "--frames", "2", "--screenshot", "f%d.png", "a.x3d"},
         "--fps wants frames per second above 0, up to 1000, not \"0\""},
        {{"pelorinpr", "--fps", "-5", "--frames", "2", "--screenshot", "f%d.png", "a.x3d"},
         "--fps wants frames per second above 0, up to 1000, not \"-5\""},
        {{"pelorinpr", "--frames", "2", "--compare", "r.png", "--screenshot", "f%d.png", "a.x3d"},
         "--compare takes one picture, not --frames"},
        {{"pelorinpr", "--info"}, "--info needs a scene"},
        {{"pelorinpr", "--info=xml", "a.x3d"}, "--info wants text or json, not \"xml\""},
        {{"pelorinpr", "--info=", "a.x3d"}, "--info wants text or json, not \"\""},
        {{"pelorinpr", "--info", "--check", "a.x3d"}, "--info goes with no --check or --screenshot"},
        {{"pelorinpr", "--info", "--screenshot", "o.png", "a.x3d"}, "--info goes with no --check or --screenshot"},
        {{"pelorinpr", "--info", "--thumbnail", "128", "a.x3d", "o.png"},
         "--thumbnail takes no scene or other option besides its own"},
    };
    for (const auto& c : cases) {
        // Only the last argument goes into the trace; rows ending alike are told apart by the
        // refusal printed with the failure.
        SCOPED_TRACE(c.arguments.back());
        const CommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.action, Action::Refused);
        EXPECT_EQ(parsed.refusal, c.refusal);
    }
}

// A sequence's path holds one whole-number conversion and no other %: the
// number is put in by the program, never by printf.
TEST(PreviewerCommandLine, FramesPutEachFramesNumberInThePath) {
    const CommandLine parsed = ParseCommandLine(
        {"pelorinpr", "--screenshot", "out/f-%04d.png", "--frames=12", "--fps", "12.5", "--time=0.5", "a.x3d"});
    // Stops the test here on a refusal, because the path pattern read further down would then be
    // an empty optional.
    ASSERT_EQ(parsed.action, Action::Run) << parsed.refusal;
    EXPECT_EQ(parsed.frameCount, 12);
    EXPECT_EQ(parsed.fps, 12.5);
    EXPECT_EQ(parsed.timeSeconds, 0.5);
    ASSERT_TRUE(parsed.frames);
    // The width of four with a leading zero turns 7 into 0007.
    EXPECT_EQ(FramePath(*parsed.frames, 7), "out/f-0007.png");
    // Without --fps a sequence runs at 25 frames per second.
    EXPECT_EQ(ParseCommandLine({"pelorinpr", "--screenshot", "f%d.png", "--frames", "2", "a.x3d"}).fps, 25.0);
    // Without --frames a % is a character of the file's name like any other.
    EXPECT_EQ(ParseCommandLine({"pelorinpr", "--screenshot", "100%.png", "a.x3d"}).action, Action::Run);

    // A zero in the width pads with zeros, a plain width with blanks: "%3d" makes "  4" of 4. The
    // width is a minimum, so "%04d" keeps all six digits of 123456. Refused are a second
    // conversion, "%%", a sign, a precision, a length letter, and widths such as 40 and 123.
    const struct {
        const char* pattern;
        int number;
        const char* path;  // nullptr: refused
    } cases[] = {
        {"f%d.png", 12, "f12.png"},        {"f%0d.png", 3, "f3.png"},       {"%3d-x.png", 4, "  4-x.png"},
        {"a%%b/%05d.png", 1, nullptr},     {"f%04d-%d.png", 1, nullptr},    {"f.png", 1, nullptr},
        {"f%s.png", 1, nullptr},           {"f%-4d.png", 1, nullptr},       {"f%4.2d.png", 1, nullptr},
        {"f%123d.png", 1, nullptr},        {"f%40d.png", 1, nullptr},       {"f%ld.png", 1, nullptr},
        {"f%04d.png%", 1, nullptr},        {"%04d", 123456, "123456"},      {"f%d%n.png", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // The pattern is checked while the command line is read, so a bad one is refused before
        // any picture is drawn. --frames comes before --screenshot here, so the check can't rely
        // on their order.
        const CommandLine sequence =
            ParseCommandLine({"pelorinpr", "--frames", "2", "--screenshot", c.pattern, "a.x3d"});
        if (c.path == nullptr) {
            EXPECT_EQ(sequence.refusal, std::string("--frames wants a --screenshot path with one %d for the frame's "
                                                    "number and no other % (such as frame-%04d.png), not \"") +
                                            c.pattern + "\"");
        } else {
            // The refusal is shown if a good pattern was turned down, and the test stops before it
            // uses the empty optional.
            ASSERT_TRUE(sequence.frames) << sequence.refusal;
            EXPECT_EQ(FramePath(*sequence.frames, c.number), c.path);
        }
    }
}

// The whole text has to fit, so a trailing blank or a capital X refuses it. Width and height start
// at 1 while an offset may be 0. The offsets come as a pair or not at all, and "+-5" is not read
// as a negative one.
TEST(PreviewerCommandLine, GeometryText) {
    const std::pair<const char*, std::optional<Geometry>> cases[] = {
        {"1x1", Geometry{1, 1, std::nullopt, std::nullopt}},
        {"1024x768+5+0", Geometry{1024, 768, 5, 0}},
        {"0x600", std::nullopt},
        {"800x0", std::nullopt},
        {"-800x600", std::nullopt},
        {"800x+600", std::nullopt},
        {"800x600+5", std::nullopt},
        {"800x600+5+", std::nullopt},
        {"800x600+-5+5", std::nullopt},
        {"800x600 ", std::nullopt},
        {"800X600", std::nullopt},
        {"99999x600", std::nullopt},
        {"x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, geometry] : cases) EXPECT_EQ(ParseGeometry(text), geometry) << "[" << text << "]";
}

// The program itself, without a display: help and version still answer.
TEST(PreviewerCommandLine, ProgramAnswersOnItsStreamsWithItsStatus) {
    const auto run = [](const std::vector<std::string>& arguments) { return RunWithoutDisplay(arguments); };
    // What was asked for goes to the output stream with status 0, and the error stream stays
    // empty, so help can be piped.
    const testing_support::Finished help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, UsageText());
    EXPECT_EQ(help.err, "");
    // Searching backwards from position 0 can match only at the very start. This pins the first
    // line itself, which the comparison with UsageText alone would not do.
    EXPECT_EQ(help.out.rfind("Usage: pelorinpr [OPTIONS] [SCENE]\n", 0), 0U) << help.out;

    // The scene given here doesn't exist, and the version is still answered: the file isn't looked
    // at for it.
    const testing_support::Finished version = run({"/s/a.x3d", "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "pelorinpr 1.0.1.9\n");
    EXPECT_EQ(version.err, "");

    const testing_support::Finished unknown = run({"--bogus", "/s/a.x3d"});
    // A refused command line gives status 2 and writes to the error stream alone: first the
    // reason, then the usage.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "pelorinpr: unknown option --bogus\n" + UsageText());

    // Past the command line, the display is looked for as before.
    const testing_support::Finished scene = run({"--geometry", "640x480", "/s/a.x3d"});
    EXPECT_EQ(scene.status, 2);
    EXPECT_EQ(scene.err, "pelorinpr: no display (DISPLAY is not set); the previewer needs one\n");
}

// A picture replaces its file whole: never the scene, under any of its
// names, nor what is not a regular file. Refused before any window.
TEST(PreviewerCommandLine, ScreenshotRefusesWhatItMayNotReplace) {
    const testing_support::TempDir dir;
    const std::string scene = dir / "scene.x3d";
    const std::string sceneText = "<X3D><Scene/></X3D>";
    testing_support::WriteFile(scene, sceneText);
    // A failure here would leave an ordinary missing name, which may be written, and the cases on
    // the fifo would then test something else.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink(scene, dir / "link to scene");
    // A hard link is a second name of the same file, with no link to follow, so comparing resolved
    // paths would not find it to be the scene; the files themselves have to be compared.
    fs::create_hard_link(scene, dir / "hard link to scene");
    fs::create_symlink(dir / "fifo", dir / "link to fifo");
    const std::string notRegular = "not a regular file";
    const std::string theScene = "it is the scene file";
    // The row with the fifo as both scene and picture fixes the order of the checks: being the
    // scene is reported before not being a regular file. The row through "folder/.." spells the
    // scene's path differently, and another names the scene by its link and the picture by the
    // real path.
    const struct {
        std::string out;
        std::string scene;
        std::string reason;  // "" when it may be replaced
    } cases[] = {
        {"/dev/full", scene, notRegular},
        {dir / "fifo", scene, notRegular},
        {dir / "link to fifo", scene, notRegular},
        {dir / "folder", scene, notRegular},
        {scene, scene, theScene},
        {dir / "link to scene", scene, theScene},
        {dir / "hard link to scene", scene, theScene},
        {(dir.Path() / "folder" / ".." / "scene.x3d").string(), scene, theScene},
        {scene, dir / "link to scene", theScene},
        {dir / "fifo", dir / "fifo", theScene},
        // A picture from before, or nothing yet: on to the display, as ever.
        {dir / "old.png", scene, ""},
        {dir / "new.png", scene, ""},
        {dir / "link to nothing", scene, ""},
    };
    testing_support::WriteFile(dir / "old.png", "an older picture");
    // A link that leads nowhere holds nothing to lose, so it counts as a new file and is let
    // through.
    fs::create_symlink(dir / "nothing", dir / "link to nothing");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out + " for " + c.scene);
        // With no virtual display to be had, a picture that may be written
        // gets as far as looking for one.
        const testing_support::Finished run = RunWithoutDisplay({"--screenshot", c.out, c.scene}, {{"PATH", "/nowhere"}});
        if (c.reason.empty()) {
            // Status 2 means the path was accepted and the run ended at the display; a refused
            // path gives 1, so the two outcomes can't be confused.
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err,
                      "pelorinpr: no display (DISPLAY is not set), and no virtual one: cannot start Xvfb, the virtual "
                      "display (Debian package xvfb): not found\n");
        } else {
            EXPECT_EQ(run.status, 1);
            // The message repeats the path as it was given, not the file it leads to.
            EXPECT_EQ(run.err, "pelorinpr: cannot write " + c.out + ": " + c.reason + "\n");
        }
        EXPECT_EQ(run.out, "");
    }
    // Checked after all the cases, which tried to write over the scene by its own path, a symbolic
    // link, a hard link and the way through "..".
    EXPECT_EQ(testing_support::ReadFile(scene), sceneText);
    // The fifo must neither be replaced nor opened: opening one for writing waits until somebody
    // reads from it, so the run would hang.
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
