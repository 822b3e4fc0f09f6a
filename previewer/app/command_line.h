#pragma once
// What the previewer is asked to do by its command line:
// pelorinpr [OPTIONS] [SCENE]. No toolkit: the program reads it before it
// opens a display, so --help and --version work without one.

#include <optional>
#include <string>
#include <vector>

namespace pelorinpr {

inline constexpr int kDefaultScreenshotTimeoutSeconds = 30;

// The player's drawing area, and where the window goes when given.
struct Geometry {
    int width = 0;
    int height = 0;
    std::optional<int> x;
    std::optional<int> y;
    bool operator==(const Geometry&) const = default;
};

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
    std::string refusal;  // with Action::Refused: what is wrong, for the author
};

// `arguments` as main received them, the program's name first.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
// "WxH" or "WxH+X+Y", sizes from 1 up; none when malformed.
std::optional<Geometry> ParseGeometry(const std::string& text);

std::string UsageText();
// The program's name and version, one line.
std::string VersionText();

}  // namespace pelorinpr
