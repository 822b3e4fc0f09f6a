// The scene information as the author reads it: the player's counts with
// the files the scene read, paths from the scene's folder, a file gone
// since the load told as unreadable and left out of the total.

#include "scene_info_report.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

using namespace pelorinpr;
using testing_support::TempDir;
namespace fs = std::filesystem;

// MakeSceneReport joins three inputs: the JSON text from the player's page, the scene's path as it
// is to be shown, and the files read. Its result is then written twice, as JSON and as plain text,
// and both are checked from the same report.
TEST(SceneInfoReport, FilesFromTheScenesFolderAndTheTextOfEveryPart) {
    TempDir temp;
    const fs::path dir = temp.Path();
    fs::create_directories(dir / "rooms");
    std::ofstream(dir / "main.x3d") << "0123456789";
    std::ofstream(dir / "rooms" / "hall.x3d") << "abcd";
    const std::string page = R"({"nodes": {"Shape": 2, "Group": 1}, "nodeCount": 3, "shapes": 2, "triangles": 12,
        "lines": 0, "points": 0,
        "textures": [{"type": "PixelTexture", "name": "", "url": "", "width": null, "height": null}],
        "inlines": [{"url": "rooms/hall.x3d", "loaded": true}, {"url": "gone.x3d", "loaded": false}],
        "externProtos": [{"name": "Lamp", "url": "lamp.x3d#Lamp", "loaded": false}],
        "scripts": 0, "routes": 2, "viewpoints": 1, "lights": 0,
        "boundingBox": {"size": [2, 0.25, 1e-7], "center": [0, -1.5, 12345.678]}, "loadSeconds": 0.1234})";

    // The file removed.png is never created, so it stands for one that vanished after the load.
    const nlohmann::json report = MakeSceneReport(page, "scenes/main.x3d", {dir / "main.x3d", dir / "rooms" / "hall.x3d",
                                                                             dir / "removed.png"});
    // The files keep the order in which they were passed, and paths are relative to the main
    // scene's folder. The report is const, and nlohmann's operator[] on a const object needs the
    // key to exist, so a renamed key here is undefined behaviour, not a null.
    EXPECT_EQ(report["files"], nlohmann::json::parse(R"([{"path": "main.x3d", "bytes": 10},
        {"path": "rooms/hall.x3d", "bytes": 4}, {"path": "removed.png", "bytes": -1}])"));
    // 10 + 4; the -1 that marks the unreadable file must not be added, or the total would be 13.
    EXPECT_EQ(report["totalBytes"], 14);
    EXPECT_EQ(report["routes"], 2);
    EXPECT_EQ(SceneReportJson(report).back(), '\n');

    // Node types come out by name, Group before Shape, though the page lists Shape first. Numbers
    // carry at most four significant digits, so 12345.678 becomes 1.235e+04 and 0.1234 stays
    // whole. The texture has an empty name and url and null sizes, and its line is the type alone.
    EXPECT_EQ(SceneReportText(report),
              "Scene: scenes/main.x3d\n"
              "Load time: 0.1234 s\n"
              "Nodes: 3\n  Group 1\n  Shape 2\n"
              "Shapes: 2\nTriangles: 12\nLines: 0\nPoints: 0\n"
              "Textures: 1\n  PixelTexture\n"
              "Inlines: 2\n  rooms/hall.x3d\n  gone.x3d (not loaded)\n"
              "External prototypes: 1\n  Lamp lamp.x3d#Lamp (not loaded)\n"
              "Scripts: 0\nROUTEs: 2\nViewpoints: 1\nLights: 0\n"
              "Bounding box: size 2 0.25 1e-07, centre 0 -1.5 1.235e+04\n"
              "Files: 3\n  main.x3d, 10 bytes\n  rooms/hall.x3d, 4 bytes\n  removed.png, unreadable\n"
              "Total size: 14 bytes\n");

    // Names from the scene neither drive the terminal nor start lines of
    // their own; a path that is no UTF-8 still writes.
    const nlohmann::json hostile = MakeSceneReport(
        R"({"nodes": {"Shape\u001b[2J": 1}, "textures": [{"type": "ImageTexture", "name": "A\nShapes: 0",
            "url": "x\u001b]0;owned\u0007.png", "width": 1, "height": 1}]})",
        "s\xff.x3d", {});
    // This page has no counts, inlines or bounding box, and the text is written all the same.
    // Escape sequences vanish, and the line break inside the texture's name becomes a space, so
    // "Shapes: 0" can't pass for a line of the report.
    const std::string text = SceneReportText(hostile);
    EXPECT_NE(text.find("  Shape 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  ImageTexture A Shapes: 0 x.png, 1 x 1 pixels\n"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    const std::string json = SceneReportJson(hostile);
    EXPECT_TRUE(std::all_of(json.begin(), json.end(), [](char c) { return c == '\n' || (c >= ' ' && c < 0x7F); }));
    EXPECT_EQ(nlohmann::json::parse(json)["scene"], "s\xef\xbf\xbd.x3d");

    const nlohmann::json empty = MakeSceneReport(R"({"boundingBox": null})", "e.x3d", {});
    EXPECT_NE(SceneReportText(empty).find("Bounding box: none (nothing is drawn)\n"), std::string::npos);
    // Valid JSON that is not an object gets this particular exception; for text that breaks off
    // halfway any exception will do.
    EXPECT_THROW(MakeSceneReport("[1, 2]", "e.x3d", {}), std::invalid_argument);
    EXPECT_ANY_THROW(MakeSceneReport("{\"shapes\":", "e.x3d", {}));
}

}  // namespace
