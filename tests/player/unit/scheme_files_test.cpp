// What the player's URL scheme serves: the scene's folder and below, the
// page and X_ITE, by the URLs a scene's relative references resolve to, and
// on disk only what really lies there, wherever links lead.

#include "entity_check.h"
#include "scheme_files.h"
#include "served_file.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using player::FileForUrl;
using player::SceneUrl;
using player::ServedRoots;
using testing_support::TempDir;
using testing_support::WriteFile;

// Checks serving in two steps. FileForUrl works on the URL's text alone, so these roots need not
// exist; they are the player's page, X_ITE and the scene's folder, in that order. OpenServed then
// goes to the disk, follows links, and answers with an open file, its real path and size, or with
// a refusal in words. The on-disk tests build a real folder tree for that, because a path that
// looks right as text can still lead out of its root through a link.
const ServedRoots kRoots{"/opt/player/web", "/opt/x_ite/dist", "/home/ann/scenes"};
const std::string kOrigin = player::PageOrigin(7);

TEST(SchemeFiles, SceneUrlsRoundTripAwkwardNames) {
    for (const char* path : {"/home/ann/scenes/park.x3d", "/home/ann/scenes/with space #1 %20.x3d",
                             "/home/ann/scenes/sub/Ünïcode.x3d", "/home/ann/scenes/a?b.x3d"}) {
        // Space, #, ? and % have to be escaped. A file name holding a literal "%20" shows why the
        // percent sign counts too: unescaped, it would come back as a space.
        const std::string url = SceneUrl(kOrigin, path);
        EXPECT_EQ(url.find(' '), std::string::npos) << url;
        EXPECT_EQ(url.find('#'), std::string::npos) << url;
        EXPECT_EQ(url.find('?'), std::string::npos) << url;
        EXPECT_EQ(FileForUrl(url, kRoots), std::filesystem::path(path)) << url;
    }
}

TEST(SchemeFiles, ServesThePlayerAndTheSceneFolderOnly) {
    // Dot segments are resolved before the root is compared: sub/../tex.png stays inside,
    // scenes/../secret.txt does not, and %2e%2e acts like "..". The comparison goes by whole
    // folder names, so scenesX is not under scenes. An escaped slash or NUL and broken escapes
    // such as %zz or a cut %2 are refused outright. Query and fragment are ignored.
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
        // Every page's origin names the same folders; the page answering is the one whose roots count.
        {"pelorin://player-12/app/index.html", "/opt/player/web/index.html"},
        {"pelorin://player-3/scene/home/ann/scenes/park.x3d", "/home/ann/scenes/park.x3d"},
        {"pelorin://player-/app/index.html", nullptr},
        {"pelorin://player-3x/app/index.html", nullptr},
        {"pelorin://players/app/index.html", nullptr},
        {"pelorin://player-3", nullptr},
        {"file:///home/ann/scenes/park.x3d", nullptr},
    };
    for (const auto& c : cases) {
        const auto file = FileForUrl(c.url, kRoots);
        if (c.file == nullptr) {
            // The message is built only when the expectation fails, that is when there is a file,
            // so reading through the optional is valid here.
            EXPECT_FALSE(file) << c.url << " -> " << file->string();
        } else {
            EXPECT_EQ(file, std::filesystem::path(c.file)) << c.url;
        }
    }
    EXPECT_FALSE(FileForUrl("pelorin://player/scene/home/ann/scenes/park.x3d", {"/a", "/b", {}}))
        << "no scene loaded: no scene files";
}

// A folder with a scene, links inside it leading out and in, and links to
// the folders themselves.
class SchemeFilesOnDisk : public ::testing::Test {
protected:
    // Relative link targets count from the folder holding the link: "../secret.txt" inside scenes
    // means the file beside scenes, and "sub/tex.png" stays within it. loop.x3d points to itself
    // and so never resolves.
    SchemeFilesOnDisk() {
        fs::create_directories(real / "scenes/sub");
        fs::create_directories(real / "outside");
        fs::create_directories(real / "web");
        WriteFile(real / "scenes/park.x3d", "<X3D/>");
        WriteFile(real / "scenes/sub/tex.png", "png");
        WriteFile(real / "secret.txt", "above the folder");
        WriteFile(real / "outside/other.x3d", "<X3D/>");
        WriteFile(real / "web/index.html", "<html/>");
        fs::create_symlink("/etc/passwd", real / "scenes/passwd.x3d");
        fs::create_symlink("/proc/self/environ", real / "scenes/environ.x3d");
        fs::create_symlink("../secret.txt", real / "scenes/above.txt");
        fs::create_directory_symlink("../outside", real / "scenes/outdir");
        fs::create_symlink("sub/tex.png", real / "scenes/alias.png");
        fs::create_directory_symlink("sub", real / "scenes/subdir");
        fs::create_symlink("loop.x3d", real / "scenes/loop.x3d");
        ::mkfifo((real / "scenes/pipe.x3d").c_str(), 0600);
        fs::create_directory_symlink("scenes", real / "linked scenes");
        fs::create_directory_symlink("web", real / "linked web");
    }

    TempDir dir;
    // Resolved once so that expected paths equal the real paths in the answers, even if the
    // temporary folder is itself reached through a link. It must be declared after dir, which it
    // reads.
    const fs::path real = fs::canonical(dir.Path());
};

TEST_F(SchemeFilesOnDisk, OnlyWhatReallyLiesInItsRootIsServedWhereverLinksLead) {
    // The X_ITE folder is deliberately absent, so a request for one of its files must be refused.
    const ServedRoots roots{real / "web", real / "no x_ite", real / "scenes"};
    // Roots that are links themselves are resolved too: park.x3d asked for under "linked scenes"
    // is served as scenes/park.x3d, while outdir still leads outside.
    const ServedRoots linkedRoots{real / "linked web", real / "no x_ite", real / "linked scenes"};
    const struct {
        const ServedRoots& roots;
        std::string url;
        const char* served;  // the real file below `real`; null: refused
    } cases[] = {
        {roots, SceneUrl(kOrigin, real / "scenes/park.x3d"), "scenes/park.x3d"},
        {roots, SceneUrl(kOrigin, real / "scenes/passwd.x3d"), nullptr},
        {roots, SceneUrl(kOrigin, real / "scenes/environ.x3d"), nullptr},
        {roots, SceneUrl(kOrigin, real / "scenes/above.txt"), nullptr},
        {roots, SceneUrl(kOrigin, real / "scenes/outdir/other.x3d"), nullptr},
        {roots, SceneUrl(kOrigin, real / "scenes/alias.png"), "scenes/sub/tex.png"},
        {roots, SceneUrl(kOrigin, real / "scenes/subdir/tex.png"), "scenes/sub/tex.png"},
        {roots, SceneUrl(kOrigin, real / "scenes/loop.x3d"), nullptr},
        {roots, SceneUrl(kOrigin, real / "scenes/pipe.x3d"), nullptr},
        {roots, SceneUrl(kOrigin, real / "scenes/sub"), nullptr},
        {roots, SceneUrl(kOrigin, real / "scenes/missing.x3d"), nullptr},
        {roots, "pelorin://player/app/index.html", "web/index.html"},
        {linkedRoots, SceneUrl(kOrigin, real / "linked scenes/park.x3d"), "scenes/park.x3d"},
        {linkedRoots, SceneUrl(kOrigin, real / "linked scenes/outdir/other.x3d"), nullptr},
        {linkedRoots, "pelorin://player/app/index.html", "web/index.html"},
        {linkedRoots, "pelorin://player/x_ite/x_ite.min.js", nullptr},
    };
    // A refusal must carry a reason. For a served file, real names the target of the link and not
    // the link: alias.png gives scenes/sub/tex.png.
    for (const auto& c : cases) {
        const player::ServeAnswer answer = player::OpenServed(c.url, c.roots);
        if (c.served == nullptr) {
            EXPECT_FALSE(answer.served) << c.url << " -> " << answer.served->real;
            EXPECT_FALSE(answer.refusal.empty()) << c.url;
            continue;
        }
        ASSERT_TRUE(answer.served) << c.url << ": " << answer.refusal;
        EXPECT_EQ(answer.served->real, real / c.served) << c.url;
        EXPECT_EQ(answer.served->size, fs::file_size(real / c.served)) << c.url;
        char first = 0;
        // Reading from the descriptor shows that it is open on the right file and stands at its
        // start. The served files are not empty, so there is a first byte to compare.
        EXPECT_EQ(::read(answer.served->file.Get(), &first, 1), 1) << c.url;
        EXPECT_EQ(first, testing_support::ReadFile(real / c.served)[0]) << c.url;
    }
}

// The author reads the refusal beside the url as the scene wrote it: it
// says why in words and never names the player's own addresses.
TEST_F(SchemeFilesOnDisk, WhatLiesAboveTheScenesFolderIsRefusedInWords) {
    const ServedRoots roots{real / "web", real / "no x_ite", real / "scenes"};
    // Climbing by path and leaving through a link get the same refusal, so the author sees one
    // explanation for both.
    for (const std::string& url : {
             SceneUrl(kOrigin, real / "secret.txt"),                // "../secret.txt"
             SceneUrl(kOrigin, real / "scenes/sub/../../secret.txt"),
             std::string("pelorin://player/secret.txt"),  // climbed above every folder
             SceneUrl(kOrigin, real / "scenes/above.txt"),          // a link leading out
             SceneUrl(kOrigin, real / "scenes/outdir/other.x3d"),
         }) {
        const player::ServeAnswer answer = player::OpenServed(url, roots);
        EXPECT_FALSE(answer.served) << url;
        EXPECT_EQ(answer.refusal, player::kOutsideSceneFolder) << url;
    }
    // The climb starts in the page's folder and not the scene's, which gives the other wording.
    EXPECT_EQ(player::OpenServed("pelorin://player/app/../../secret.txt", roots).refusal, player::kNotAPlayerFile);
}

// X_ITE tries every file it fetches as XML whatever its name, and WebKit
// parses SVG images with the same parser.
TEST_F(SchemeFilesOnDisk, SceneFilesThatDeclareEntitiesAreRefusedWithTheReasonWhateverTheirName) {
    const ServedRoots roots{real / "web", real / "no x_ite", real / "scenes"};
    const std::string bomb = "<!DOCTYPE X3D [<!ENTITY a \"aaaa\">]><X3D>&a;</X3D>";
    // The same content under a scene name, an image name and no extension shows that the check
    // goes by content. The reason begins with the file's full path.
    for (const char* name : {"bomb.x3d", "bomb.png", "bomb"}) {
        WriteFile(real / "scenes" / name, bomb);
        const player::ServeAnswer answer = player::OpenServed(SceneUrl(kOrigin, real / "scenes" / name), roots);
        EXPECT_FALSE(answer.served) << name;
        EXPECT_EQ(answer.status, 403) << name;
        EXPECT_EQ(answer.refusal, (real / "scenes" / name).string() + ": " + std::string(player::kEntitiesRefused))
            << name;
    }
    WriteFile(real / "web/bomb.html", bomb);
    EXPECT_TRUE(player::OpenServed("pelorin://player/app/bomb.html", roots).served) << "the player's own files are ours";
}

// The extension is matched without regard to case, and a name without one gets the general binary
// type.
TEST(SchemeFiles, ContentTypesByExtension) {
    EXPECT_EQ(player::MimeTypeFor("a/B.X3D"), "model/x3d+xml");
    EXPECT_EQ(player::MimeTypeFor("a.wrl"), "model/vrml");
    EXPECT_EQ(player::MimeTypeFor("a.js"), "text/javascript");
    EXPECT_EQ(player::MimeTypeFor("noext"), "application/octet-stream");
}

}  // namespace
