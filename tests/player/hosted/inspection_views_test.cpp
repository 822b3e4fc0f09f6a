// The inspection views with the real player: each shading's picture, the
// bounding boxes and axes as lines where the scene's geometry puts them,
// the views read from the settings hive by a new run, kept across a reload,
// left out of thumbnails; and the view drawn at the screen's own pixel
// density when the desktop is scaled.

#include "tests/player/hosted/running_previewer.h"
#include "tests/player/hosted/screenshot_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const fs::path kFixtures = PLAYER_FIXTURE_DIR;
const fs::path kArtifacts = fs::path(ARTIFACT_DIR) / "previewer";
const std::string kSettingsKey = "HKLM\\Software\\PelorinPr\\Pelorin Player\\Settings";
constexpr const char* kViewBoundingBoxes = "32791";
constexpr const char* kFileReload = "32771";
constexpr const char* kFileExit = "57665";

// inspected_shapes.x3d in a 800x600 picture: one metre at a depth of d
// metres is kPixelsPerMetre / d pixels; x to the right of the middle, y up.
constexpr double kPixelsPerMetre = 300 / 0.41421356;
int PixelX(double x, double depth) { return static_cast<int>(400 + x * kPixelsPerMetre / depth + 0.5); }
int PixelY(double y, double depth) { return static_cast<int>(300 - y * kPixelsPerMetre / depth + 0.5); }

// Whether a pixel of that colour lies within 2 pixels of (x, y): a line's
// rounding may put it a pixel either way.
bool Near(const Picture& picture, int x, int y, const Rgb& colour) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (Looks(picture.At(x + dx, y + dy), colour)) return true;
        }
    }
    return false;
}

// The share of the pixels within `radius` of (x, y) that are not the background's blue.
double DrawnShare(const Picture& picture, int x, int y, int radius) {
    int inside = 0;
    int drawn = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy > radius * radius) continue;
            ++inside;
            if (!Looks(picture.At(x + dx, y + dy), kBlue)) ++drawn;
        }
    }
    return static_cast<double>(drawn) / inside;
}

int DifferingPixels(const Picture& a, const Picture& b) {
    int differing = 0;
    for (std::size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3) {
        if (a.rgb.compare(i, 3, b.rgb, i, 3) != 0) ++differing;
    }
    return differing;
}

class InspectionViews : public Screenshot {
protected:
    void Store(const std::map<std::string, std::string>& values) {
        for (const auto& [name, value] : values) {
            ASSERT_EQ(RunProgram({HIVECTL_PATH, "set", kSettingsKey, name, value}, m_env).status, 0);
        }
    }
    // inspected_shapes.x3d's --screenshot with these views stored.
    Picture Shot(const std::string& name, const std::map<std::string, std::string>& views,
                 const fs::path& scene = kFixtures / "inspected_shapes.x3d") {
        Store(views);
        const std::string png = Out(name + ".png");
        const Finished shot = Run({"--screenshot", png, scene.string()});
        EXPECT_EQ(shot.status, 0) << shot.err;
        fs::create_directories(kArtifacts);
        fs::copy_file(png, kArtifacts / ("inspection-" + name + ".png"), fs::copy_options::overwrite_existing);
        return ReadPicture(png);
    }
};

TEST_F(InspectionViews, EachShadingDrawsTheFacesItsWay) {
    // The box's front face, off its diagonal, and one of its edges; the
    // sphere's middle.
    const int faceX = PixelX(-1.6, 9);
    const int edgeX = PixelX(-1, 9);
    const int sphereX = PixelX(2, 10);
    const int sphereRadius = 60;

    const Picture gouraud = Shot("gouraud", {{"Shading", "GOURAUD"}});
    ASSERT_EQ(gouraud.width, 800);
    EXPECT_TRUE(Looks(gouraud.At(faceX, 300), kRed)) << gouraud.At(faceX, 300);
    EXPECT_GT(DrawnShare(gouraud, sphereX, 300, sphereRadius), 0.99);

    const Picture phong = Shot("phong", {{"Shading", "PHONG"}});
    EXPECT_TRUE(Looks(phong.At(faceX, 300), kRed)) << phong.At(faceX, 300);
    EXPECT_GT(DrawnShare(phong, sphereX, 300, sphereRadius), 0.99);

    // Facets: the sphere's light changes from face to face, not smoothly.
    const Picture flat = Shot("flat", {{"Shading", "FLAT"}});
    EXPECT_GT(DrawnShare(flat, sphereX, 300, sphereRadius), 0.99);
    const int facetted = DifferingPixels(gouraud, flat);
    std::printf("flat shading differs from Gouraud in %d pixels\n", facetted);
    EXPECT_GT(facetted, 2000);

    // The edges of every triangle: the face's inside is the background.
    const Picture wireframe = Shot("wireframe", {{"Shading", "WIREFRAME"}});
    EXPECT_TRUE(Looks(wireframe.At(faceX, 300), kBlue)) << wireframe.At(faceX, 300);
    EXPECT_TRUE(Near(wireframe, edgeX, 300, kRed));
    const double lined = DrawnShare(wireframe, sphereX, 300, sphereRadius);

    // Only the vertices: not even the box's edges between its corners.
    const Picture points = Shot("points", {{"Shading", "POINT"}});
    EXPECT_TRUE(Looks(points.At(faceX, 300), kBlue)) << points.At(faceX, 300);
    EXPECT_FALSE(Near(points, edgeX, 300, kRed));
    const double dotted = DrawnShare(points, sphereX, 300, sphereRadius);

    std::printf("of the sphere's disc, wireframe draws %.3f, points %.3f\n", lined, dotted);
    EXPECT_GT(lined, 0.1);
    EXPECT_LT(lined, 0.9);
    EXPECT_GT(dotted, 0.0);
    EXPECT_LT(dotted, lined);
}

TEST_F(InspectionViews, BoundingBoxesAndAxesAreLinesWhereTheSceneLies) {
    // The sphere's box: its front face at z = 1, 9 m away, from x = 1 to 3
    // and y = -1 to 1; its right and top edges lie beyond the sphere's
    // outline. The axes reach 1.1 times the farthest corner of the scene's
    // bounds (3, 1, 1) from the origin: to 3.65 m.
    const int boxRight = PixelX(3, 9);
    const int boxTop = PixelY(1, 9);
    const int sphereX = PixelX(2, 10);
    const struct {
        const char* name;
        int x, y;
        Rgb colour;
        bool drawn;
    } axisPoints[] = {
        {"the x axis between the shapes", PixelX(0.5, 10), 300, kRed, true},
        {"the x axis past the sphere", PixelX(3.5, 10), 300, kRed, true},
        {"the y axis above the origin", 400, PixelY(3, 10), kGreen, true},
        {"past the x axis's end", PixelX(3.8, 10), 300, kRed, false},
        {"past the y axis's end", 400, PixelY(3.8, 10), kGreen, false},
    };
    const int between = axisPoints[0].x;

    const Picture plain = Shot("plain", {});
    EXPECT_FALSE(Near(plain, boxRight, 300, kYellow));
    EXPECT_FALSE(Near(plain, sphereX, boxTop, kYellow));
    EXPECT_TRUE(Looks(plain.At(between, 300), kBlue));

    const Picture boxes = Shot("bounding-boxes", {{"BoundingBoxes", "1"}});
    EXPECT_TRUE(Near(boxes, boxRight, 300, kYellow)) << "the right edge at x " << boxRight;
    EXPECT_TRUE(Near(boxes, sphereX, boxTop, kYellow)) << "the top edge at y " << boxTop;
    EXPECT_FALSE(Near(boxes, boxRight + 8, 300, kYellow));
    EXPECT_TRUE(Looks(boxes.At(between, 300), kBlue)) << "no axes asked for";

    const Picture axes = Shot("axes", {{"BoundingBoxes", "0"}, {"Axes", "1"}});
    for (const auto& point : axisPoints) {
        EXPECT_EQ(Near(axes, point.x, point.y, point.colour), point.drawn)
            << point.name << " at " << point.x << "," << point.y << ": " << axes.At(point.x, point.y);
    }
    EXPECT_FALSE(Near(axes, boxRight, 300, kYellow)) << "no boxes asked for";
}

TEST_F(InspectionViews, TheLinesLeaveTheFirstViewOfASceneWithoutViewpointAlone) {
    // Fitted to the scene's bounds: lines with bounds of their own would
    // move the view back, and the cube would shrink.
    const fs::path scene = kFixtures / "box_without_viewpoint.x3d";
    const Picture plain = Shot("fitted-plain", {}, scene);
    const Picture lined = Shot("fitted-lined", {{"BoundingBoxes", "1"}, {"Axes", "1"}}, scene);
    const auto redWidth = [](const Picture& picture) {
        int red = 0;
        for (int x = 0; x < picture.width; ++x) red += Looks(picture.At(x, picture.height / 2), kRed) ? 1 : 0;
        return red;
    };
    ASSERT_GT(redWidth(plain), 100);
    EXPECT_NEAR(redWidth(lined), redWidth(plain), 4);
}

TEST_F(InspectionViews, AThumbnailDrawsTheSceneAsItsAuthorMadeIt) {
    const std::string scene = (kFixtures / "inspected_shapes.x3d").string();
    ASSERT_EQ(Run({"--thumbnail", "128", scene, Out("plain.png")}).status, 0);
    Store({{"Shading", "WIREFRAME"}, {"BoundingBoxes", "1"}, {"Axes", "1"}});
    ASSERT_EQ(Run({"--thumbnail", "128", scene, Out("stored.png")}).status, 0);
    const Picture plain = ReadPicture(Out("plain.png"));
    const Picture stored = ReadPicture(Out("stored.png"));
    ASSERT_GT(plain.width, 0);
    EXPECT_EQ(DifferingPixels(plain, stored), 0);
    EXPECT_EQ(RunProgram({HIVECTL_PATH, "get", kSettingsKey, "Shading"}, m_env).out, "WIREFRAME\n")
        << "the stored choice stays";
}

// The edge of slanted_square.x3d's square, in each row of the picture's
// middle band: where its last red pixel lies, and how many pixels on the
// way to the blue are neither.
struct Edge {
    std::vector<int> ends;
    int blended = 0;
};

Edge RightEdge(const Picture& picture) {
    Edge edge;
    for (int y = picture.height / 3; y < 2 * picture.height / 3; ++y) {
        int end = -1;
        for (int x = 0; x < picture.width; ++x) {
            const Rgb c = picture.At(x, y);
            if (c == Rgb{255, 0, 0}) end = x;
        }
        edge.ends.push_back(end);
        for (int x = end + 1; x < picture.width && !(picture.At(x, y) == Rgb{0, 0, 255}); ++x) ++edge.blended;
    }
    return edge;
}

// The smallest step the edge takes from one row to the next.
int SmallestStep(const Edge& edge) {
    int smallest = 1 << 20;
    for (std::size_t i = 1; i < edge.ends.size(); ++i) {
        const int step = std::abs(edge.ends[i] - edge.ends[i - 1]);
        if (step > 0) smallest = std::min(smallest, step);
    }
    return smallest;
}

TEST_F(InspectionViews, AScaledDesktopGetsAPictureOfItsOwnPixelsNotAStretchedOne) {
    const std::string scene = (kFixtures / "slanted_square.x3d").string();
    ASSERT_EQ(Run({"--geometry", "400x300", "--screenshot", Out("scale1.png"), scene}).status, 0);
    m_env["GDK_SCALE"] = "2";
    const Finished scaled = Run({"--geometry", "400x300", "--screenshot", Out("scale2.png"), scene});
    ASSERT_EQ(scaled.status, 0) << scaled.err;
    fs::create_directories(kArtifacts);
    fs::copy_file(Out("scale2.png"), kArtifacts / "inspection-scale2.png", fs::copy_options::overwrite_existing);

    const Picture one = ReadPicture(Out("scale1.png"));
    const Picture two = ReadPicture(Out("scale2.png"));
    ASSERT_EQ(one.width, 400);
    ASSERT_EQ(two.width, 800) << "the picture has the screen's pixels";
    const Edge edgeOne = RightEdge(one);
    const Edge edgeTwo = RightEdge(two);
    std::printf("scale 1: the edge steps by %d pixel(s), %d blended; scale 2: by %d, %d blended\n",
                SmallestStep(edgeOne), edgeOne.blended, SmallestStep(edgeTwo), edgeTwo.blended);
    // Drawn at 400x300 and stretched, every step of the edge would be two
    // pixels, smeared across the blue.
    EXPECT_EQ(SmallestStep(edgeOne), 1);
    EXPECT_EQ(SmallestStep(edgeTwo), 1);
    EXPECT_EQ(edgeTwo.blended, 0);
}

TEST(InspectionViewsInTheWindow, KeptAcrossAReloadAndStoredForTheNextRun) {
    RunningPreviewer previewer(kFixtures / "inspected_shapes.x3d");
    ASSERT_TRUE(previewer.WaitForLoads(1)) << previewer.Trace();
    const std::string plain = previewer.GrabAtRest();

    ASSERT_EQ(previewer.Send(kViewBoundingBoxes, "0").status, 0);
    const auto boxed = previewer.WaitForView([&](const std::string& view) { return Difference(plain, view) > 0.002; });
    ASSERT_TRUE(boxed) << "the boxes came";
    previewer.Save(kArtifacts / "inspection-window-boxes.png");

    ASSERT_EQ(previewer.Send(kFileReload, "0").status, 0);
    ASSERT_TRUE(previewer.WaitForLoads(2)) << previewer.Trace();
    EXPECT_TRUE(previewer.WaitForView([&](const std::string& view) { return Difference(*boxed, view) < 0.002; }))
        << "the reload shows the boxes, differing by " << Difference(*boxed, previewer.Grab());

    const std::string hive = "PELORIN_HIVE=" + previewer.Hive().string();
    EXPECT_EQ(RunProgram({"env", hive, HIVECTL_PATH, "get", kSettingsKey, "BoundingBoxes"}).out, "1\n");

    ASSERT_EQ(previewer.Send(kViewBoundingBoxes, "0").status, 0);
    EXPECT_TRUE(previewer.WaitForView([&](const std::string& view) { return Difference(plain, view) < 0.002; }));
    EXPECT_EQ(RunProgram({"env", hive, HIVECTL_PATH, "get", kSettingsKey, "BoundingBoxes"}).out, "0\n");

    // View > Shading > Wireframe, as a user picks it with the keys.
    RunProgram({"xdotool", "windowfocus", "--sync", previewer.Window()});
    for (const char* key : {"alt+v", "g", "w"}) {
        RunProgram({"xdotool", "key", key});
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    EXPECT_TRUE(previewer.WaitForView([&](const std::string& view) { return Difference(plain, view) > 0.002; }))
        << "the faces opened";
    previewer.Save(kArtifacts / "inspection-window-wireframe.png");
    EXPECT_EQ(RunProgram({"env", hive, HIVECTL_PATH, "get", kSettingsKey, "Shading"}).out, "WIREFRAME\n");

    ASSERT_EQ(previewer.Send(kFileExit, "0").status, 0);
    EXPECT_EQ(previewer.Process().Wait(), 0);
}

}  // namespace
