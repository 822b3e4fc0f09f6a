#pragma once
// What the previewer is asked to do by its command line:
// pelorinpr [OPTIONS] [SCENE]. No toolkit: the program reads it before it
// opens a display, so --help and --version work without one.

#include "frame_pattern.h"

#include <optional>
#include <string>
#include <vector>

namespace pelorinpr {

inline constexpr int kDefaultScreenshotTimeoutSeconds = 30;
// A file manager's thumbnail: drawn within this long from the start, of a
// scene file no larger than this, at most this many pixels on a side.
inline constexpr int kThumbnailTimeoutSeconds = 10;
inline constexpr unsigned long long kThumbnailLargestScene = 100ULL * 1024 * 1024;
inline constexpr int kLargestThumbnail = 4096;
inline constexpr double kDefaultFramesPerSecond = 25.0;

// The player's drawing area, and where the window goes when given.
struct Geometry {
    int width = 0;
    int height = 0;
    std::optional<int> x;
    std::optional<int> y;
    bool operator==(const Geometry&) const = default;
};

// The view of a screenshot with no --geometry.
inline constexpr Geometry kDefaultScreenshotView{800, 600, std::nullopt, std::nullopt};

struct CommandLine {
    enum class Action { Run, Help, Version, Refused };

    Action action = Action::Run;
    // The first plain argument, trimmed as the scene path always was; "" when
    // there is none. Later plain arguments are ignored, as they always were,
    // but by --check.
    std::string scenePath;
    std::optional<Geometry> geometry;
    std::string viewpoint;       // a viewpoint's description or DEF name
    std::string screenshotPath;  // when set: write the view there and exit
    // --check: every plain argument, trimmed, each a scene to check in turn.
    bool check = false;
    std::vector<std::string> checkScenes;
    int timeoutSeconds = kDefaultScreenshotTimeoutSeconds;
    // --info (plain text) or --info=json: tell what the scene holds and exit.
    bool info = false;
    bool infoJson = false;
    // With --thumbnail SIZE SCENE OUT: the picture's longer side, at most;
    // 0 otherwise. The scene and OUT are those of the screenshot, taken at
    // the view size ThumbnailView gives and made smaller where needed.
    int thumbnailSize = 0;
    // With --compare REF.png: the screenshot compared with REF, its
    // difference in per cent of the pixels at most `tolerance` for status 0.
    std::string comparePath;
    // With --transparent: the picture without the scene's background, its
    // place fully transparent.
    bool transparent = false;
    // With --antialias N: samples per pixel, more than one for smooth edges;
    // 0 when not asked.
    int samples = 0;
    double tolerance = 0.0;
    // With --time SECONDS: the scene drawn this long after its load. Every
    // picture run holds the scene's clock, so 0 when not asked.
    double timeSeconds = 0.0;
    // With --frames N: N pictures, at timeSeconds + i / fps for i from 0,
    // frame i written where `frames` puts its number in the screenshot path.
    int frameCount = 0;
    double fps = kDefaultFramesPerSecond;
    std::optional<FramePattern> frames;
    std::string refusal;  // with Action::Refused: what is wrong, for the author
};

// `arguments` as main received them, the program's name first.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
// "WxH" or "WxH+X+Y", sizes from 1 up; none when malformed.
std::optional<Geometry> ParseGeometry(const std::string& text);
// The view a thumbnail of `size` is drawn in: 4:3, and never so small that
// the window could not give it; a larger picture is made smaller.
Geometry ThumbnailView(int size);

std::string UsageText();
// The program's name and version, one line.
std::string VersionText();

}  // namespace pelorinpr
