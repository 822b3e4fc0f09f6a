// What a scene's files may reach and hold, with the real player: only what
// really lies in the scene's folder is served, wherever a link leads, a
// scene opened through a link reads its files from where it lies, and XML
// that declares entities is refused with the reason.

#include "bstr_text.h"
#include "hosted_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

class ServedFiles : public HostedPlayerTest {
protected:
    std::string LoadError() {
        com::LONG state = 0;
        com::BSTR message = nullptr;
        EXPECT_EQ(browser->GetLoadState(&state, &message), com::S_OK);
        return TakeText(message);
    }
    std::string LoadedFiles() {
        com::BSTR files = nullptr;
        EXPECT_EQ(browser->GetLoadedFiles(&files), com::S_OK);
        return TakeText(files);
    }
    // The status and status text the page gets for a URL relative to the running scene.
    std::string AnswerInPage(const std::string& relative) {
        Evaluate("window.answer = ''; fetch(new URL('" + relative +
                 "', X3D.getBrowser(document.querySelector('x3d-canvas')).currentScene.worldURL))"
                 ".then(r => window.answer = r.status + ' ' + r.statusText, e => window.answer = e.message); 1");
        std::string answer;
        PumpUntil([&] { return !(answer = Evaluate("window.answer")).empty(); });
        return answer;
    }
    // What an expression evaluates to in the player's page, as text.
    std::string Evaluate(const std::string& expression) {
        WebKitWebView* view = FindWebView(host->GetHandle());
        if (view == nullptr) return "no web view in the player's window";
        auto answer = std::make_shared<std::optional<std::string>>();
        // The answer may come after the wait has given up: it holds its own reference.
        webkit_web_view_evaluate_javascript(
            view, expression.c_str(), -1, nullptr, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                const std::unique_ptr<std::shared_ptr<std::optional<std::string>>> answer(
                    static_cast<std::shared_ptr<std::optional<std::string>>*>(data));
                GError* error = nullptr;
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
                if (value != nullptr) {
                    gchar* text = jsc_value_to_string(value);
                    **answer = text;
                    g_free(text);
                    g_object_unref(value);
                } else {
                    **answer = error->message;
                    g_error_free(error);
                }
            },
            new std::shared_ptr<std::optional<std::string>>(answer));
        PumpUntil([&] { return answer->has_value(); });
        return answer->value_or("the page did not answer");
    }
};

TEST_F(ServedFiles, AnEntityBombIsRefusedWithItsReasonAndTheNextSceneShows) {
    const fs::path bomb = kFixtures / "entities/laughs.x3d";
    EXPECT_EQ(Load(bomb), 2);
    const std::string reason = LoadError();
    EXPECT_NE(reason.find(bomb.string()), std::string::npos) << reason;
    EXPECT_NE(reason.find("entity declarations are not allowed"), std::string::npos) << reason;
    const std::string shown = Evaluate("document.getElementById('message').textContent");
    EXPECT_NE(shown.find("Cannot show laughs.x3d"), std::string::npos) << shown;
    EXPECT_NE(shown.find("entity declarations are not allowed"), std::string::npos) << shown;

    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    EXPECT_TRUE(CentreBecomes(kRed)) << *PixelFromCentre();
}

TEST_F(ServedFiles, SceneTextThatDeclaresEntitiesIsRefusedAndOtherTextIsTaken) {
    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    const auto create = [&](const fs::path& file, com::ComPtr<player::IX3DScene>& scene) {
        com::BSTR text = com::SysAllocStringFromUtf8(ReadFile(file));
        const com::HRESULT status = browser->CreateSceneFromString(text, scene.Receive());
        com::SysFreeString(text);
        return status;
    };
    com::ComPtr<player::IX3DScene> scene;
    EXPECT_EQ(create(kFixtures / "entities/laughs.x3d", scene), com::E_INVALIDARG);
    EXPECT_FALSE(scene);
    ASSERT_EQ(create(kFixtures / "entities/green_quad.x3d", scene), com::S_OK) << "a DOCTYPE naming the DTD is taken";
    EXPECT_EQ(browser->ReplaceScene(scene.Get()), com::S_OK);
    EXPECT_TRUE(CentreBecomes(kGreen)) << *PixelFromCentre();
}

// The Inline's next URL is what shows. The reason reaches the page as the
// answer's status text, which X_ITE reports the URL it could not load with.
TEST_F(ServedFiles, AnInlineThatDeclaresEntitiesIsRefusedWithItsReasonAndTheNextUrlShows) {
    ASSERT_EQ(Load(kFixtures / "entities/inlines_laughs.x3d"), 1);
    EXPECT_TRUE(CentreBecomes(kGreen)) << *PixelFromCentre();
    EXPECT_EQ(LoadedFiles().find("/laughs.x3d"), std::string::npos) << LoadedFiles();
    const std::string answer = AnswerInPage("laughs.x3d");
    EXPECT_NE(answer.find("403 " + (kFixtures / "entities/laughs.x3d").string() + ": "), std::string::npos) << answer;
    EXPECT_NE(answer.find("entity declarations are not allowed"), std::string::npos) << answer;
}

TEST_F(ServedFiles, ALinkOutOfTheScenesFolderLeadsNowhere) {
    TempDir dir;
    const fs::path folder = dir.Path() / "scene";
    fs::create_directories(folder);
    fs::copy(kFixtures / "textured/parts", folder / "parts");
    // The red box on blue lies outside the scene's folder.
    fs::create_directory_symlink(kFixtures, folder / "outside");
    WriteFile(folder / "scene.x3d",
              "<X3D profile='Immersive' version='3.3'><Scene><Background skyColor='0 0 1'/>"
              "<Viewpoint position='0 0 6'/><Inline url='\"outside/box_on_blue.x3d\" \"parts/quad.x3d\"'/>"
              "</Scene></X3D>");
    ASSERT_EQ(Load(folder / "scene.x3d"), 1);
    EXPECT_TRUE(CentreBecomes(kGreen)) << *PixelFromCentre();
    EXPECT_EQ(LoadedFiles().find(kFixtures.string()), std::string::npos) << LoadedFiles();
}

TEST_F(ServedFiles, ASceneOpenedThroughALinkReadsItsFilesFromWhereItLies) {
    TempDir dir;
    const fs::path textured = kFixtures / "textured";
    const std::string name = "scene with #, % and ü.x3d";
    fs::create_symlink(textured / name, dir.Path() / "linked scene.x3d");
    fs::create_directory_symlink(textured, dir.Path() / "linked folder");
    for (const fs::path& scene : {dir.Path() / "linked scene.x3d", dir.Path() / "linked folder" / name}) {
        ASSERT_EQ(Load(scene), 1) << scene;
        EXPECT_TRUE(CentreBecomes(kGreen)) << scene << ": " << *PixelFromCentre();
        EXPECT_EQ(LoadedFiles(), (textured / name).string() + "\n" + (textured / "parts/quad.x3d").string() + "\n" +
                                     (textured / "parts/green.png").string())
            << scene;
    }
}

}  // namespace
