// What the player's URL scheme serves: the scene's folder and below, the
// page and X_ITE, by the URLs a scene's relative references resolve to.

#include "player/page/scheme_files.h"

#include <gtest/gtest.h>

namespace {

using player::FileForUrl;
using player::SceneUrl;
using player::ServedRoots;

// Checks the mapping between scene paths and the player's URLs in both directions, and which URLs
// are refused. FileForUrl must undo SceneUrl, and hand-written URLs must give either a file below
// one of these roots or nothing. The roots stand, in order, behind /app/, /x_ite/ and /scene/.
const ServedRoots kRoots{"/opt/player/web", "/opt/x_ite/dist", "/home/ann/scenes"};

// Left raw, a '?' or '#' would start a query or fragment and cut the path short. A "%20" that
// belongs to the file's name must have its '%' escaped, or it would come back as a space.
TEST(SchemeFiles, SceneUrlsRoundTripAwkwardNames) {
    for (const char* path : {"/home/ann/scenes/park.x3d", "/home/ann/scenes/with space #1 %20.x3d",
                             "/home/ann/scenes/sub/Ünïcode.x3d", "/home/ann/scenes/a?b.x3d"}) {
        const std::string url = SceneUrl(path);
        EXPECT_EQ(url.find(' '), std::string::npos) << url;
        EXPECT_EQ(url.find('#'), std::string::npos) << url;
        EXPECT_EQ(url.find('?'), std::string::npos) << url;
        EXPECT_EQ(FileForUrl(url, kRoots), std::filesystem::path(path)) << url;
    }
}

// App and x_ite URLs are resolved below their root, while a scene URL carries the file's whole
// path, which must lie below the third root. So sub/../tex.png stays inside and is served,
// ../secret.txt climbs to /home/ann and is refused, and scenesX shares only its first letters with
// the folder.
TEST(SchemeFiles, ServesThePlayerAndTheSceneFolderOnly) {
    // Escapes are judged by what they decode to: %2e%2e is "..", %2F a separator inside one name,
    // %00 a null. "%zz" and a cut "%2" are no escapes at all.
    const struct {
        const char* url;
        const char* file;  // null: refused
    } cases[] = {
        {"pelorin://player/app/index.html", "/opt/player/web/index.html"},
        {"pelorin://player/x_ite/assets/components/Foo.js?v=1", "/opt/x_ite/dist/assets/components/Foo.js"},
        {"pelorin://player/scene/home/ann/scenes/sub/../tex.png#frag", "/home/ann/scenes/tex.png"},
        {"pelorin://player/scene/home/ann/scenes/../secret.txt", nullptr},
        {"pelorin://player/scene/home/ann/scenesX/park.x3d", nullptr},
        {"pelorin://player/scene/home/ann/scenes", nullptr},
        {"pelorin://player/scene/etc/passwd", nullptr},
        {"pelorin://player/app/../../etc/passwd", nullptr},
        {"pelorin://player/app/%2e%2e/%2e%2e/etc/passwd", nullptr},
        {"pelorin://player/scene/home/ann/scenes/a%2Fb.x3d", nullptr},
        {"pelorin://player/scene/home/ann/scenes/a%00.x3d", nullptr},
        {"pelorin://player/scene/home/ann/scenes/bad%zz.x3d", nullptr},
        {"pelorin://player/scene/home/ann/scenes/cut%2", nullptr},
        {"pelorin://other/app/index.html", nullptr},
        {"file:///home/ann/scenes/park.x3d", nullptr},
    };
    for (const auto& c : cases) {
        const auto file = FileForUrl(c.url, kRoots);
        if (c.file == nullptr) {
            // The message is evaluated only when the expectation fails, which is just when file
            // holds a value to dereference.
            EXPECT_FALSE(file) << c.url << " -> " << file->string();
        } else {
            EXPECT_EQ(file, std::filesystem::path(c.file)) << c.url;
        }
    }
    // Taken as a path prefix, an empty folder would match everything, so it has to mean that no
    // scene file is served.
    EXPECT_FALSE(FileForUrl("pelorin://player/scene/home/ann/scenes/park.x3d", {"/a", "/b", {}}))
        << "no scene loaded: no scene files";
}

// The extension is matched whatever its case, and a name without one falls back to the type for
// plain bytes.
TEST(SchemeFiles, ContentTypesByExtension) {
    EXPECT_EQ(player::MimeTypeFor("a/B.X3D"), "model/x3d+xml");
    EXPECT_EQ(player::MimeTypeFor("a.wrl"), "model/vrml");
    EXPECT_EQ(player::MimeTypeFor("a.js"), "text/javascript");
    EXPECT_EQ(player::MimeTypeFor("noext"), "application/octet-stream");
}

}  // namespace
