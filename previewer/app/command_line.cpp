/*
 * Turns the program's arguments into one CommandLine value, or into one with the Refused action
 * and a sentence saying what is wrong. ParseCommandLine first walks the words in order, filling in
 * fields and collecting plain arguments, and only then checks which options go together, so
 * options can come in any order. Numbers go through two strict helpers that accept a text only
 * when the whole of it is a number in range. A bad word ends the walk at once, so the first
 * mistake met is the one reported. Nothing here opens a file or a display.
 */
#include "command_line.h"

#include "version_info.h"
#include "scene_path_text.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace pelorinpr {
namespace {

// Far beyond any screen, and small enough that a picture of it fits in memory.
constexpr int kMaxViewSide = 16384;
// One day, 86400 seconds.
constexpr int kMaxTimeoutSeconds = 24 * 60 * 60;
// More than graphics offer today; the player takes what they do.
constexpr int kMostSamples = 16;
// Wide enough for the window with any theme; smaller thumbnails are drawn
// this wide and scaled down, which smooths their edges as well.
constexpr int kNarrowestThumbnailView = 256;
// Some thirty years of a scene's time, and far more frames than anyone
// would write, at more frames per second than anyone would watch.
constexpr double kLatestTime = 1e9;
constexpr int kMostFrames = 1000000;
constexpr double kMostFramesPerSecond = 1000.0;

// A whole decimal number in [low, high] making up all of `text`.
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
    // Stays 0 when nothing can be read; the error code, not this value, tells a failure from a
    // real 0.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so "12px" gives 12 with `end`
    // at the p, and only the comparison with the text's end refuses it. It also reads a minus
    // sign, and "-0" would pass as 0 where `low` is 0, hence the look at the first character. A
    // number too big for an int comes back as an error.
    if (text.empty() || text.front() == '-' || text.front() == '+' || error != std::errc() ||
        end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// A decimal number in [0, high], no exponent, making up all of `text`.
std::optional<double> DecimalNumber(std::string_view text, double high) {
    double value = 0;
    // With the fixed format "1e3" is read as 1 and stops at the e, which the check of `end` then
    // refuses.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // The range test is written as a negation because from_chars accepts "nan", and a comparison
    // with NaN is false: `value < 0 || value > high` would let it through. "inf" fails against
    // `high`. A leading plus needs no test, as from_chars does not read one.
    if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size() ||
        !(value >= 0.0 && value <= high)) {
        return std::nullopt;
    }
    return value;
}

// Starts from a fresh CommandLine, so nothing parsed before the mistake is passed on; callers have
// only the action and the refusal to go by.
CommandLine Refused(std::string refusal) {
    CommandLine refused;
    refused.action = CommandLine::Action::Refused;
    refused.refusal = std::move(refusal);
    return refused;
}

}  // namespace

// Cuts the text at the x and the plus signs and leaves the checking of each piece to WholeNumber.
// For "800x600+10+20" the x is at 3 and the plus signs at 7 and 10, giving "800", "600" (3
// characters from 4), "10" (2 characters from 8) and "20" (from 11).
std::optional<Geometry> ParseGeometry(const std::string& text) {
    const std::size_t times = text.find('x');
    if (times == std::string::npos) return std::nullopt;
    // Searched from the x on, so a plus sign before it stays in the width's text and makes that
    // malformed.
    const std::size_t plus = text.find('+', times);
    const std::optional<int> width = WholeNumber(std::string_view(text).substr(0, times), 1, kMaxViewSide);
    // Without a plus sign the count passed to substr is npos, which takes the rest of the text.
    const std::optional<int> height =
        WholeNumber(std::string_view(text).substr(times + 1, plus == std::string::npos ? plus : plus - times - 1), 1,
                    kMaxViewSide);
    if (!width || !height) return std::nullopt;
    Geometry geometry{*width, *height, std::nullopt, std::nullopt};
    // A size alone is complete; x and y stay empty, which is different from a position of 0, 0.
    if (plus == std::string::npos) return geometry;
    const std::size_t secondPlus = text.find('+', plus + 1);
    // A position needs both numbers: "800x600+10" is refused rather than read as x alone.
    if (secondPlus == std::string::npos) return std::nullopt;
    geometry.x = WholeNumber(std::string_view(text).substr(plus + 1, secondPlus - plus - 1), 0, kMaxViewSide);
    // A third plus sign ends up in this piece, where WholeNumber stops at it and refuses the text.
    geometry.y = WholeNumber(std::string_view(text).substr(secondPlus + 1), 0, kMaxViewSide);
    if (!geometry.x || !geometry.y) return std::nullopt;
    return geometry;
}

// The height is three quarters of the width, rounded down: a size of 128 is drawn as 256x192, one
// of 512 as 512x384. The result can be larger than the thumbnail asked for, so the picture has to
// be scaled down to `size` afterwards.
Geometry ThumbnailView(int size) {
    const int width = std::max(size, kNarrowestThumbnailView);
    return Geometry{width, width * 3 / 4, std::nullopt, std::nullopt};
}

// Two stages: the loop reads each word by itself, and the checks after it compare what was
// gathered. A new option that takes a value must be added both to the list of known names and to
// the chain that stores values, since the last branch of that chain takes whatever is left as the
// screenshot path.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine parsed;
    std::vector<std::string> scenes;
    std::optional<std::string> thumbnailScene;
    // These flags remember that an option was given where the stored value cannot tell: "--time 0"
    // and "--tolerance 0" leave the same values as the defaults. The one for --screenshot is
    // needed because --thumbnail fills in screenshotPath too.
    bool screenshotAsked = false;
    bool toleranceAsked = false;
    bool timeAsked = false;
    bool fpsAsked = false;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and an empty word count as plain arguments, being too short for an option.
        // After "--" every word does, a second "--" included.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            scenes.push_back(TrimScenePath(argument));
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name value" or "--name=value".
        const std::size_t equals = argument.find('=');
        // Without an equals sign the position is npos and the whole word is the name. Only the
        // first sign splits, so "--viewpoint=a=b" asks for the viewpoint "a=b".
        const std::string name = argument.substr(0, equals);
        if (name == "--check") {
            if (equals != std::string::npos) return Refused("--check takes no value");
            parsed.check = true;
            continue;
        }
        if (name == "--info") {
            // The format can only be attached with an equals sign. In "--info json" the second
            // word is a plain argument, the scene.
            const std::string format = equals == std::string::npos ? "text" : argument.substr(equals + 1);
            if (format != "text" && format != "json") return Refused("--info wants text or json, not \"" + format + "\"");
            parsed.info = true;
            parsed.infoJson = format == "json";
            continue;
        }
        if (name == "--transparent") {
            if (equals != std::string::npos) return Refused("--transparent takes no value");
            parsed.transparent = true;
            continue;
        }
        if (name == "--help" || name == "--version") {
            // The walk goes on after --help or --version, so a malformed option elsewhere on the
            // line is still refused.
            if (equals != std::string::npos) return Refused(name + " takes no value");
            // The first of them wins, as nothing else is done.
            if (parsed.action == CommandLine::Action::Run) {
                parsed.action = name == "--help" ? CommandLine::Action::Help : CommandLine::Action::Version;
            }
            continue;
        }
        // The three words are taken as they are, even if they begin with a dash. For "--thumbnail
        // 128 a.wrl a.png" right after the program's name, i is 1 and the last word is at 4, so
        // there must be at least 5 arguments.
        if (name == "--thumbnail") {
            // As a file manager's thumbnailer entry gives it: three words.
            if (equals != std::string::npos || i + 3 >= arguments.size() || arguments[i + 2].empty() ||
                arguments[i + 3].empty()) {
                return Refused("--thumbnail needs SIZE SCENE OUT.png");
            }
            const std::optional<int> size = WholeNumber(arguments[i + 1], 1, kLargestThumbnail);
            if (!size) {
                return Refused("--thumbnail wants a size in pixels from 1 to " + std::to_string(kLargestThumbnail) +
                               ", not \"" + arguments[i + 1] + "\"");
            }
            parsed.thumbnailSize = *size;
            // Kept out of `scenes`, so it is not trimmed and the check further down can still tell
            // whether a plain argument was given as well.
            thumbnailScene = arguments[i + 2];
            // From here on a thumbnail is a screenshot with its own size, deadline and scene;
            // screenshotAsked stays false to keep the two apart.
            parsed.screenshotPath = arguments[i + 3];
            // Leaves i on the output path; the loop's own step then moves past it.
            i += 3;
            continue;
        }
        // Checked before a value is fetched, so that an unknown name is reported as such and not
        // as an option lacking its value.
        if (name != "--geometry" && name != "--viewpoint" && name != "--screenshot" && name != "--timeout" &&
            name != "--compare" && name != "--tolerance" && name != "--antialias" && name != "--time" &&
            name != "--frames" && name != "--fps") {
            return Refused("unknown option " + name);
        }
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next word is the value whatever it looks like: "--viewpoint --check" asks for a
            // viewpoint called "--check".
            value = arguments[++i];
        } else {
            return Refused(name + " needs a value");
        }
        if (name == "--geometry") {
            parsed.geometry = ParseGeometry(value);
            if (!parsed.geometry) return Refused("--geometry wants WIDTHxHEIGHT or WIDTHxHEIGHT+X+Y, not \"" + value + "\"");
        } else if (name == "--timeout") {
            const std::optional<int> seconds = WholeNumber(value, 1, kMaxTimeoutSeconds);
            if (!seconds) return Refused("--timeout wants whole seconds from 1 up, not \"" + value + "\"");
            parsed.timeoutSeconds = *seconds;
        } else if (name == "--antialias") {
            const std::optional<int> samples = WholeNumber(value, 1, kMostSamples);
            if (!samples) {
                return Refused("--antialias wants samples per pixel from 1 to " + std::to_string(kMostSamples) +
                               ", not \"" + value + "\"");
            }
            parsed.samples = *samples;
        } else if (name == "--time") {
            const std::optional<double> seconds = DecimalNumber(value, kLatestTime);
            if (!seconds) return Refused("--time wants seconds after the load, from 0 to 1000000000, not \"" + value + "\"");
            parsed.timeSeconds = *seconds;
            timeAsked = true;
        } else if (name == "--frames") {
            const std::optional<int> count = WholeNumber(value, 1, kMostFrames);
            if (!count) return Refused("--frames wants a number of pictures from 1 to 1000000, not \"" + value + "\"");
            parsed.frameCount = *count;
        } else if (name == "--fps") {
            const std::optional<double> rate = DecimalNumber(value, kMostFramesPerSecond);
            // Zero is refused on its own, as DecimalNumber allows it and a frame's time is its
            // number divided by this rate.
            if (!rate || *rate == 0.0) {
                return Refused("--fps wants frames per second above 0, up to 1000, not \"" + value + "\"");
            }
            parsed.fps = *rate;
            fpsAsked = true;
        } else if (name == "--tolerance") {
            const std::optional<double> percent = DecimalNumber(value, 100.0);
            if (!percent) return Refused("--tolerance wants a percentage from 0 to 100, not \"" + value + "\"");
            parsed.tolerance = *percent;
            toleranceAsked = true;
        } else if (value.empty()) {
            // Reached by --viewpoint, --compare and --screenshot, whose fields use the empty
            // string to mean not asked; an empty value would otherwise pass unnoticed. The options
            // before it refuse an empty text through their number parsers.
            return Refused(name + " needs a value");
        } else {
            (name == "--viewpoint" ? parsed.viewpoint : name == "--compare" ? parsed.comparePath : parsed.screenshotPath) =
                value;
            screenshotAsked = screenshotAsked || name == "--screenshot";
        }
    }
    // Copied, not moved, because --check later takes the whole list.
    parsed.scenePath = scenes.empty() ? std::string() : scenes.front();
    // Help and version skip the checks of combinations: "--help --tolerance 5" shows the help.
    if (parsed.action != CommandLine::Action::Run) return parsed;
    if (toleranceAsked && parsed.comparePath.empty()) return Refused("--tolerance goes with --compare");
    for (const auto& [asked, option] : {std::pair{!parsed.comparePath.empty(), "--compare"},
                                        std::pair{parsed.transparent, "--transparent"},
                                        std::pair{parsed.samples > 0, "--antialias"}, std::pair{timeAsked, "--time"},
                                        std::pair{parsed.frameCount > 0, "--frames"}}) {
        // The options are tried in the order listed, and the first one out of place is named. With
        // --thumbnail they are refused even when --screenshot is there too.
        if (asked && (!screenshotAsked || thumbnailScene)) return Refused(std::string(option) + " goes with --screenshot");
    }
    // A count of 0 means --frames was not given, as its smallest accepted value is 1.
    if (fpsAsked && parsed.frameCount == 0) return Refused("--fps goes with --frames");
    if (parsed.frameCount > 0) {
        if (!parsed.comparePath.empty()) return Refused("--compare takes one picture, not --frames");
        // Parsed only now, because --screenshot may come after --frames on the line.
        parsed.frames = ParseFramePattern(parsed.screenshotPath);
        if (!parsed.frames) {
            return Refused("--frames wants a --screenshot path with one %d for the frame's number and no other % "
                           "(such as frame-%04d.png), not \"" + parsed.screenshotPath + "\"");
        }
    }
    if (thumbnailScene) {
        // --viewpoint, --geometry and the others listed have no effect on the rules above, so they
        // are refused here, before the thumbnail's own view and deadline are written over theirs.
        if (!scenes.empty() || parsed.check || parsed.info || screenshotAsked || parsed.geometry || !parsed.viewpoint.empty() ||
            parsed.timeoutSeconds != kDefaultScreenshotTimeoutSeconds) {
            return Refused("--thumbnail takes no scene or other option besides its own");
        }
        // The file manager's path, exactly.
        parsed.scenePath = *thumbnailScene;
        parsed.geometry = ThumbnailView(parsed.thumbnailSize);
        parsed.timeoutSeconds = kThumbnailTimeoutSeconds;
        return parsed;
    }
    if (parsed.info) {
        if (parsed.check || !parsed.screenshotPath.empty()) return Refused("--info goes with no --check or --screenshot");
        // Also refuses a scene argument that trimming left empty.
        if (parsed.scenePath.empty()) return Refused("--info needs a scene");
    }
    if (parsed.check) {
        if (!parsed.screenshotPath.empty()) return Refused("--check and --screenshot do not go together");
        if (scenes.empty()) return Refused("--check needs a scene");
        // Empties `scenes`; scenePath still holds its own copy of the first one.
        parsed.checkScenes = std::move(scenes);
    } else if (!parsed.screenshotPath.empty() && parsed.scenePath.empty()) {
        return Refused("--screenshot needs a scene");
    }
    // A line with no scene and no option is valid too: the window then opens with an empty scene
    // path.
    return parsed;
}

// The numbers are written out by hand, so a change to the constants for the default timeout, view,
// frame rate or thumbnail limits has to be repeated here. The text contains percent signs and must
// be printed with something like fputs, never used as a format.
std::string UsageText() {
    return "Usage: pelorinpr [OPTIONS] [SCENE]\n"
           "       pelorinpr --check SCENE...\n"
           "       pelorinpr --info[=json] SCENE\n"
           "Shows an X3D or VRML scene, and shows it again whenever it is saved.\n"
           "\n"
           "Options:\n"
           "  --help                 show this help and exit\n"
           "  --version              show the program's version and exit\n"
           "  --geometry WxH[+X+Y]   the view's size in pixels, and where the window goes\n"
           "  --viewpoint NAME       show first the viewpoint with this description or DEF name\n"
           "  --screenshot OUT.png   write the view of SCENE to OUT.png and exit\n"
           "                         (800x600 unless --geometry says otherwise)\n"
           "  --timeout SECONDS      give a screenshot, or each scene's check, up after this long\n"
           "                         (default 30)\n"
           "  --transparent          with --screenshot: leave the background out, transparent\n"
           "  --antialias N          with --screenshot: N samples per pixel, for smooth edges\n"
           "  --compare REF.png      with --screenshot: compare the picture with REF.png, print\n"
           "                         the share of pixels that differ, in per cent, and write\n"
           "                         the differing pixels in red to OUT.diff.png\n"
           "  --tolerance PERCENT    the difference --compare accepts (default 0)\n"
           "  --time SECONDS         with --screenshot: the scene as it is this long after its\n"
           "                         load (default 0); the scene's clock stands still until\n"
           "                         then, so two runs give the same picture\n"
           "  --frames N             with --screenshot OUT-%04d.png: N pictures, frame i at\n"
           "                         --time + i / --fps seconds, its number i (from 0) in place\n"
           "                         of the %d\n"
           "  --fps F                the frames per second of --frames (default 25)\n"
           "  --check SCENE...       load each scene and print its problems as\n"
           "                         FILE:LINE:COLUMN: error|warning: TEXT\n"
           "  --info[=json] SCENE    print what SCENE holds (nodes by type, shapes, triangles,\n"
           "                         lines and points as drawn, textures, Inlines, files...)\n"
           "                         as text, or as JSON with --info=json, and exit\n"
           "  --thumbnail SIZE SCENE OUT.png\n"
           "                         write a picture of SCENE at most SIZE pixels on a side to\n"
           "                         OUT.png and exit, as a file manager's thumbnailer: never\n"
           "                         online, within 10 s, of a scene file up to 100 MB\n"
           "  --                     what follows is the scene, even when it starts with -\n"
           "\n"
           "Without a display, --screenshot, --thumbnail and --check start a virtual one (Xvfb);\n"
           "--info always runs on one of its own, showing no window.\n"
           "\n"
           "Exit status: 0 done, 1 the screenshot or thumbnail could not be written, the scene\n"
           "could not be loaded for --info, a check found an error or the picture differs from\n"
           "the reference by more than the tolerance, 2 a wrong command line, an unreadable\n"
           "reference or no display.\n";
}

std::string VersionText() { return std::string("pelorinpr ") + PELORINPR_VERSION + "\n"; }

}  // namespace pelorinpr
