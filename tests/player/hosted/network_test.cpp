// View > Download From the Network with the real previewer and player,
// against a web server of the test's own on 127.0.0.1: off (the default),
// nothing a scene does reaches it and the author is told what was not
// fetched; turned on, the scene's web addresses load.

#include "local_web_server.h"
#include "tests/player/hosted/running_previewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

constexpr const char* kRedBox =
    "<X3D profile='Immersive' version='3.3'><Scene><Shape><Appearance><Material diffuseColor='1 0 0' emissiveColor='1 0 0'/>"
    "</Appearance><Box size='3 3 3'/></Shape></Scene></X3D>";

// An Inline whose file lies only on the server, and a script that tries
// the page's other ways out, then says so.
std::string Scene(const std::string& origin) {
    const std::string probes[] = {
        "w.fetch('" + origin + "/fetch').catch(() => {});",
        "const x = new w.XMLHttpRequest(); x.open('GET', '" + origin + "/xhr'); x.send();",
        "new w.Image().src = '" + origin + "/image';",
        "new w.EventSource('" + origin + "/events');",
        "new w.WebSocket('ws://127.0.0.1:" + origin.substr(origin.rfind(':') + 1) + "/socket');",
        "w.navigator.sendBeacon('" + origin + "/beacon', 'x');",
        "const s = w.document.createElement('link'); s.rel = 'stylesheet'; s.href = '" + origin +
            "/style'; w.document.head.appendChild(s);",
        "const f = w.document.createElement('iframe'); f.src = '" + origin + "/frame'; w.document.body.appendChild(f);",
        "w.location.href = '" + origin + "/navigate';",
    };
    std::string script = "ecmascript:\nfunction initialize () {\n const w = (0, eval)('this');\n";
    for (const std::string& probe : probes) script += " try { " + probe + " } catch (e) {}\n";
    script += " print('probes sent');\n}\n";
    return "<X3D profile='Immersive' version='3.3'><Scene><Background skyColor='0 0 1'/><Viewpoint position='0 0 8'/>"
           "<Inline url='\"part.x3d\" \"" + origin + "/part.x3d\"'/>"
           "<Transform translation='100 0 0'><Shape><Appearance><ImageTexture url='\"gone.png\" \"" + origin +
           "/gone.png\"'/></Appearance><Box/></Shape></Transform><Script><![CDATA[" + script +
           "]]></Script></Scene></X3D>";
}

// The colour in the middle of a grab of the view.
Rgb Middle(const std::string& grab) {
    const std::size_t at = (75 * 240 + 120) * 3;
    return Rgb{static_cast<unsigned char>(grab[at]), static_cast<unsigned char>(grab[at + 1]),
               static_cast<unsigned char>(grab[at + 2])};
}

TEST(DownloadFromTheNetwork, OffNothingLeavesTheMachineAndOnTheSceneLoadsFromTheWeb) {
    LocalWebServer server(std::map<std::string, std::string>{{"/part.x3d", kRedBox}});
    const TempDir dir;
    WriteFile(dir / "scene.x3d", Scene(server.Origin()));
    RunningPreviewer previewer(dir / "scene.x3d");

    ASSERT_TRUE(previewer.WaitForLoads(1)) << previewer.Trace();
    EXPECT_TRUE(WaitUntil([&] { return previewer.Trace().find("probes sent") != std::string::npos; },
                          std::chrono::seconds(30)))
        << previewer.Trace();
    EXPECT_TRUE(previewer.WaitForView([](const std::string& view) { return Middle(view) == kBlue; }))
        << "the box on the server was drawn";
    const std::string scene = Scene(server.Origin());
    const std::string inlineAt = "scene.x3d:1:" + std::to_string(scene.find("<Inline") + 1) + ": error: ";
    EXPECT_NE(previewer.Trace().find(inlineAt + "part.x3d: not found beside the scene; 1 web address not "
                                                "fetched (the previewer does not go online)"),
              std::string::npos)
        << previewer.Trace();
    EXPECT_EQ(previewer.Trace().find("Load failed"), std::string::npos) << previewer.Trace();

    // Turned on as the menu does, the scene loads again, this time online.
    // What reached the server before is what the scene sent with it off.
    const std::vector<std::string> whileOff = server.Requests();
    ASSERT_EQ(previewer.Send("32781", "0").status, 0);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<std::string> requests = server.Requests();
            return std::find(requests.begin(), requests.end(), "GET /part.x3d HTTP/1.1") != requests.end();
        },
        std::chrono::seconds(60)))
        << previewer.Trace();
    EXPECT_TRUE(previewer.WaitForView([](const std::string& view) { return Middle(view) == kRed; }))
        << Middle(previewer.Grab()) << previewer.Trace();
    // Online, a web address that fails is told with the server's reason.
    const std::string textureAt = "scene.x3d:1:" + std::to_string(scene.find("<ImageTexture") + 1) + ": error: ";
    EXPECT_TRUE(WaitUntil(
        [&] {
            return previewer.Trace().find(textureAt + "gone.png: not found beside the scene; " + server.Origin() +
                                          "/gone.png: Not Found") != std::string::npos;
        },
        std::chrono::seconds(30)))
        << previewer.Trace();
    const Finished stored = RunProgram({HIVECTL_PATH, "get", "HKLM\\Software\\PelorinPr\\Pelorin Player\\Settings",
                                        "DownloadFromNetwork"},
                                       {{"PELORIN_HIVE", previewer.Hive().string()}});
    EXPECT_EQ(stored.out, "1\n") << stored.err;
    EXPECT_TRUE(whileOff.empty()) << whileOff.front();
}

// Images, movies and a Background's sides load their addresses
// themselves: each field that fails is told once (a movie too, which
// fails twice), as a file loader's field is, at the line of its element.
TEST(DownloadFromTheNetwork, OffEachTextureFieldIsToldOnceAtItsElement) {
    const TempDir dir;
    WriteFile(dir / "scene.x3d",
              "<X3D profile='Immersive' version='3.3'><Scene>\n"
              "<Background skyColor='0 0 1'\n"
              "  frontUrl='\"missing.png\" \"https://a.example/sky.png\" \"https://b.example/sky.png\"'/>\n"
              "<Viewpoint position='0 0 8'/>\n"
              "<Shape><Appearance>\n"
              "  <ImageTexture url='\"missing.png\" \"https://a.example/box.png\" \"https://b.example/box.png\"'/>\n"
              "</Appearance><Box/></Shape>\n"
              "<Shape><Appearance><MovieTexture url='\"missing.mp4\" \"https://a.example/m.mp4\"'/></Appearance>"
              "<Box/></Shape></Scene></X3D>\n");
    RunningPreviewer previewer(dir / "scene.x3d");

    const std::string told =
        ": error: missing.png: not found beside the scene; 2 web addresses not fetched (the previewer does not go "
        "online)";
    ASSERT_TRUE(previewer.WaitForLoads(1)) << previewer.Trace();
    const std::string movie =
        "scene.x3d:8:20: error: missing.mp4: not found beside the scene; 1 web address not fetched (the previewer "
        "does not go online)";
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::string trace = previewer.Trace();
            return Occurrences(trace, told) >= 2 && Occurrences(trace, movie) >= 1;
        },
        std::chrono::seconds(30)))
        << previewer.Trace();
    const std::string trace = previewer.Trace();
    EXPECT_EQ(Occurrences(trace, told), 2u) << trace;
    EXPECT_EQ(Occurrences(trace, "scene.x3d:2:1" + told), 1u) << trace;
    EXPECT_EQ(Occurrences(trace, "scene.x3d:6:3" + told), 1u) << trace;
    EXPECT_EQ(Occurrences(trace, movie), 1u) << trace;
    EXPECT_EQ(trace.find("Error loading"), std::string::npos) << trace;
}

}  // namespace
