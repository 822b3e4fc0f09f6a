// The player's scene access on the running scene, seen on the screen: the
// real component in a host window, X_ITE drawing under the suite's display.

#include "hosted_player.h"

#include "tests/player/hosted/stdout_capture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace testing_support;
using com::ComPtr;

// Works the player's COM-style interfaces against a live page and checks the outcome twice over:
// by what the calls return and by the colour at the centre of the host's window. A test loads a
// fixture, where Load gives 1 for a shown scene and 2 for a failed one, finds a node by its DEF
// name, takes a typed field from it and reads or changes that. Values can be read back at once,
// but drawing lags behind, so CentreBecomes waits for a colour. Strings handed out by the player
// are the caller's to free, which Text does.
ComPtr<player::IX3DNode> FindNode(player::IX3DBrowser* browser, const char* name) {
    ComPtr<player::IX3DScene> scene;
    EXPECT_EQ(browser->GetScene(scene.Receive()), com::S_OK);
    ComPtr<player::IX3DNode> node;
    if (scene) {
        EXPECT_EQ(scene->FindNode(com::WideFromUtf8(name).c_str(), node.Receive()), com::S_OK) << name;
    }
    return node;
}

// Gets the field through its general interface, then asks it for the wanted one. A null node
// returns null without a second failure, since FindNode has already recorded one. The failures
// here do not end the test, so callers assert the result before using it. The node may be a
// temporary: the field keeps its node alive.
template <class Interface>
ComPtr<Interface> Field(const ComPtr<player::IX3DNode>& node, const char* name) {
    ComPtr<player::IX3DField> field;
    ComPtr<Interface> typed;
    if (!node) return typed;
    EXPECT_EQ(node->GetField(com::WideFromUtf8(name).c_str(), field.Receive()), com::S_OK) << name;
    if (field) {
        EXPECT_EQ(field.As(typed), com::S_OK) << name;
    }
    return typed;
}

// Takes over the string: it is freed here once converted, so the caller's variable must not be
// read again until another call has filled it.
std::string Text(com::BSTR text) {
    std::string utf8 = com::Utf8FromBstr(text);
    com::SysFreeString(text);
    return utf8;
}

// Adds nothing to the shared fixture, which supplies the host window, the browser, Load and the
// colour checks; it gives these tests their own suite name.
class SceneAccess : public HostedPlayerTest {};

TEST_F(SceneAccess, RedBoxOnBlueAtTheCentreMovedThroughTheFieldInterface) {
    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    EXPECT_TRUE(CentreBecomes(kRed)) << *PixelFromCentre();
    // This point lies left of and above the centre, outside the box, so the background shows
    // through.
    EXPECT_TRUE(Looks(PixelFromCentre(-150, -100), kBlue)) << *PixelFromCentre(-150, -100);

    const auto translation = Field<player::IX3DField>(FindNode(browser.Get(), "Mover"), "translation");
    ASSERT_TRUE(translation);
    com::BSTR text = nullptr;
    ASSERT_EQ(translation->GetValueText(&text), com::S_OK);
    EXPECT_EQ(Text(text), "0 0 0");
    ASSERT_EQ(translation->SetValueText(u"4 0 0"), com::S_OK);
    // Four units along x take the box clear of the centre, which leaves the blue background there.
    EXPECT_TRUE(CentreBecomes(kBlue)) << "the box left the centre";
    ASSERT_EQ(translation->GetValueText(&text), com::S_OK);
    EXPECT_EQ(Text(text), "4 0 0");
}

TEST_F(SceneAccess, ClassicVrmlAndGzipScenesShowToo) {
    const struct {
        const char* file;
        const char* encoding;
    } cases[] = {{"box_on_blue.x3dv", "ClassicVRML"}, {"box_on_blue_packed.x3d", "XML"}};
    // Both files go through the same browser, so the second load also replaces a running scene.
    // The red box looks alike in both; the encoding tells them apart. The packed file reports
    // "XML", the encoding of its content and not its compression.
    for (const auto& c : cases) {
        ASSERT_EQ(Load(kFixtures / c.file), 1) << c.file;
        EXPECT_TRUE(CentreBecomes(kRed)) << c.file;
        ComPtr<player::IX3DScene> scene;
        ASSERT_EQ(browser->GetScene(scene.Receive()), com::S_OK);
        com::BSTR encoding = nullptr;
        ASSERT_EQ(scene->GetEncoding(&encoding), com::S_OK);
        EXPECT_EQ(Text(encoding), c.encoding) << c.file;
    }
}

TEST_F(SceneAccess, ScriptInputChangesTheColourAndBadCallsFailWithNullResults) {
    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    ASSERT_TRUE(CentreBecomes(kRed));
    const auto green = Field<player::IX3DSFBool>(FindNode(browser.Get(), "Switcher"), "set_green");
    ASSERT_TRUE(green);
    // Capturing starts once the scene is up, because the text is compared as a whole and must hold
    // the script's line only.
    StdoutCapture output;
    EXPECT_EQ(green->SetBoolValue(1), com::S_OK);
    EXPECT_TRUE(CentreBecomes(kGreen)) << *PixelFromCentre();
    EXPECT_EQ(output.Text(), "switched to green: true\n") << "a script's print is the player's console output";
    com::LONG value = 7;
    // COM failure codes are negative, so checks for "below zero" accept any failure without fixing
    // which one.
    EXPECT_LT(green->GetBoolValue(&value), 0) << "an input only has no value to read";

    ComPtr<player::IX3DScene> scene;
    ASSERT_EQ(browser->GetScene(scene.Receive()), com::S_OK);
    ComPtr<player::IX3DNode> node;
    EXPECT_LT(scene->FindNode(u"NoSuchNode", node.Receive()), 0);
    EXPECT_FALSE(node);
    ComPtr<player::IX3DNode> mover = FindNode(browser.Get(), "Mover");
    ComPtr<player::IX3DField> field;
    EXPECT_LT(mover->GetField(u"noSuchField", field.Receive()), 0);
    EXPECT_FALSE(field);
    ASSERT_EQ(mover->GetField(u"translation", field.Receive()), com::S_OK);
    // A translation is a vector, so asking its field for the boolean interface must be refused,
    // although the field itself is valid.
    ComPtr<player::IX3DSFBool> notBool;
    EXPECT_EQ(field.As(notBool), com::E_NOINTERFACE);
    // The field keeps working as an object here; only the text that does not parse as its type is
    // rejected.
    EXPECT_LT(field->SetValueText(u"not a vector"), 0);
    com::LONG count = 0;
    ASSERT_EQ(scene->GetRootNodeCount(&count), com::S_OK);
    EXPECT_EQ(count, 4) << "Background, Viewpoint, Transform, Script";
}

TEST_F(SceneAccess, SceneFromTextReplacesTheRunningOneAndPrintWritesALine) {
    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    ASSERT_TRUE(CentreBecomes(kRed));
    com::BSTR text = com::SysAllocStringFromUtf8(
        "<X3D profile='Immersive' version='3.3'><Scene><Background skyColor='0 1 0'/></Scene></X3D>");
    ComPtr<player::IX3DScene> scene;
    // The new scene stays off the screen until ReplaceScene, so nodes can be made in it first.
    ASSERT_EQ(browser->CreateSceneFromString(text, scene.Receive()), com::S_OK);
    com::SysFreeString(text);
    ComPtr<player::IX3DNode> made;
    ASSERT_EQ(scene->CreateNode(u"Transform", made.Receive()), com::S_OK);
    com::BSTR type = nullptr;
    ASSERT_EQ(made->GetTypeName(&type), com::S_OK);
    EXPECT_EQ(Text(type), "Transform");
    // The pointer still holds the Transform from the call before, so finding it null afterwards
    // shows that a failed call leaves no stale result behind.
    EXPECT_LT(scene->CreateNode(u"NoSuchNodeType", made.Receive()), 0);
    EXPECT_FALSE(made);
    EXPECT_EQ(browser->ReplaceScene(scene.Get()), com::S_OK);
    EXPECT_TRUE(CentreBecomes(kGreen)) << *PixelFromCentre();

    StdoutCapture output;
    EXPECT_EQ(browser->Print(u"hello from the host"), com::S_OK);
    // Pumps for the full half second, since the condition is never true. The printed line has time
    // to arrive, and so would an unwanted second one. The line end in the expected text is added
    // by Print.
    PumpUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(output.Text(), "hello from the host\n");
}

// Keeps the page's garbage collector busy: one allocation-heavy script after
// another, for as long as it lives.
class GarbageInPage {
public:
    // The view is borrowed and must outlive this object. The first script starts from the event
    // loop, not from the constructor, so nothing runs until the test waits in a call.
    explicit GarbageInPage(WebKitWebView* view) : m_view(view) {
        m_timer = g_timeout_add(1, &GarbageInPage::Next, this);
    }
    // Removing the timer stops new scripts, but one already started still finishes later. Its
    // callback touches only the shared flag, never this object.
    ~GarbageInPage() { g_source_remove(m_timer); }
    // The timer holds this object's address and the destructor removes the timer by its id, so a
    // copy would remove the same timer a second time.
    GarbageInPage(const GarbageInPage&) = delete;
    GarbageInPage& operator=(const GarbageInPage&) = delete;

private:
    // The timer ticks about every millisecond, but a tick that finds the flag set starts nothing,
    // so one script runs at a time. With a script that takes 40 ms, the ticks in between are
    // skipped and the next one after its callback starts another.
    static gboolean Next(gpointer self) {
        auto* garbage = static_cast<GarbageInPage*>(self);
        if (*garbage->m_running) return G_SOURCE_CONTINUE;
        *garbage->m_running = true;
        // The braces in the script matter: a const at the top level of the page could not be
        // declared again by the next run. They also leave the 300000 objects unreachable as soon
        // as the block ends. The length of -1 means that the text ends at its null character.
        webkit_web_view_evaluate_javascript(
            garbage->m_view, "{ const junk = []; for (let i = 0; i < 300000; ++i) junk.push({ i }); }", -1, nullptr,
            nullptr, nullptr,
            [](GObject*, GAsyncResult*, gpointer flag) {
                // The callback owns the heap copy of the shared pointer and deletes it on leaving.
                // The flag itself lives on while either this copy or the object still holds it.
                const std::unique_ptr<std::shared_ptr<bool>> running(static_cast<std::shared_ptr<bool>*>(flag));
                **running = false;
            },
            new std::shared_ptr<bool>(garbage->m_running));
        return G_SOURCE_CONTINUE;
    }

    WebKitWebView* m_view;
    // Shared with a script still running when we are gone.
    std::shared_ptr<bool> m_running = std::make_shared<bool>(false);
    guint m_timer = 0;
};

TEST_F(SceneAccess, ScenesMadeFromTextAnswerWhileThePagesGarbageIsCollected) {
    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    ASSERT_TRUE(CentreBecomes(kRed));
    com::BSTR text = com::SysAllocStringFromUtf8(
        "<X3D profile='Immersive' version='3.3'><Scene><Transform DEF='Made'/></Scene></X3D>");
    {
        // Scripts run from here to the end of this block, so the string is freed only after the
        // last scene was made and the timer is gone.
        const GarbageInPage garbage(FindWebView(host->GetHandle()));
        // Each round makes a scene and at once asks it for its node, so a scene collected between
        // the two calls would show as a failed lookup. Thirty rounds give the collector many
        // chances to run in between.
        for (int made = 0; made < 30; ++made) {
            ComPtr<player::IX3DScene> scene;
            ASSERT_EQ(browser->CreateSceneFromString(text, scene.Receive()), com::S_OK) << "scene " << made;
            ComPtr<player::IX3DNode> node;
            EXPECT_EQ(scene->FindNode(u"Made", node.Receive()), com::S_OK) << "scene " << made;
        }
    }
    com::SysFreeString(text);
}

// Making and replacing a scene may keep the page busy longer than the
// heartbeat's bound (a busy machine, a slow script): their own bound holds.
TEST_F(SceneAccess, AReplacedSceneBusyLongerThanTheHeartbeatsBoundIsNotStopped) {
    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    ASSERT_TRUE(CentreBecomes(kRed));
    // The script's initialize spins for 7000 ms, and the page's script can answer nothing else
    // meanwhile. That time has to stay above the heartbeat's bound, or the test would pass without
    // showing anything.
    com::BSTR text = com::SysAllocStringFromUtf8(
        "<X3D profile='Immersive' version='3.3'><Scene><Background skyColor='0 1 0'/>"
        "<Script><![CDATA[ecmascript:\nfunction initialize() {"
        " const end = Date.now() + 7000; while (Date.now() < end) {} }\n]]></Script></Scene></X3D>");
    ComPtr<player::IX3DScene> scene;
    ASSERT_EQ(browser->CreateSceneFromString(text, scene.Receive()), com::S_OK);
    com::SysFreeString(text);
    EXPECT_EQ(browser->ReplaceScene(scene.Get()), com::S_OK);
    EXPECT_TRUE(CentreBecomes(kGreen)) << *PixelFromCentre();
    // Asked after the spinning is over: a page that had been stopped could not hand out its scene.
    ComPtr<player::IX3DScene> running;
    EXPECT_EQ(browser->GetScene(running.Receive()), com::S_OK) << "the page still answers";
}

TEST_F(SceneAccess, ProtoInstanceFieldHoldingAScript) {
    ASSERT_EQ(Load(kFixtures / "proto_script.x3d"), 1);
    ASSERT_TRUE(CentreBecomes(kRed));
    const auto controller = Field<player::IX3DSFNode>(FindNode(browser.Get(), "Held"), "controller");
    ASSERT_TRUE(controller);
    // The node held by the prototype instance's field comes back as an ordinary node, so its type
    // can be read and its inputs set in the same way as for a node found by name.
    ComPtr<player::IX3DNode> script;
    ASSERT_EQ(controller->GetNodeValue(script.Receive()), com::S_OK);
    com::BSTR type = nullptr;
    ASSERT_EQ(script->GetTypeName(&type), com::S_OK);
    EXPECT_EQ(Text(type), "Script");
    const auto on = Field<player::IX3DSFBool>(script, "set_on");
    ASSERT_TRUE(on);
    EXPECT_EQ(on->SetBoolValue(1), com::S_OK);
    EXPECT_TRUE(CentreBecomes(kYellow)) << *PixelFromCentre();
}

TEST_F(SceneAccess, TextureAndInlineFromRelativeUrlsInAFolderWithAwkwardNames) {
    // In a URL, "#" starts a fragment and "%" an escape, and "ü" is not ASCII. The path must
    // therefore be escaped on its way to the page, or the scene and the files relative to it would
    // not be found.
    const auto scene = kFixtures / "textured" / "scene with #, % and ü.x3d";
    ASSERT_EQ(Load(scene), 1);
    EXPECT_TRUE(CentreBecomes(kGreen)) << *PixelFromCentre();
    com::BSTR files = nullptr;
    ASSERT_EQ(browser->GetLoadedFiles(&files), com::S_OK);
    // The list holds plain paths, not URLs, one to a line: the scene, the file it inlines, then
    // the texture, with no line end after the last.
    EXPECT_EQ(Text(files), scene.string() + "\n" + (kFixtures / "textured/parts/quad.x3d").string() + "\n" +
                               (kFixtures / "textured/parts/green.png").string());
}

TEST_F(SceneAccess, UnreadableFilesShowTheirReasonAndTheNextLoadWorks) {
    TempDir dir;
    // The binary content is given with its length of 16 because it contains null characters; built
    // from the literal alone, the string would end at the first of them, after 8 bytes.
    const struct {
        std::string name;
        std::string content;
        std::string reason;
    } cases[] = {
        {"empty.x3d", "", ""},
        {"broken.x3d", "<X3D><Scene><Shape></Scene></X3D>", ""},
        {"binary.x3d", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), ""},
    };
    for (const auto& c : cases) {
        WriteFile(dir / c.name, c.content);
        EXPECT_EQ(Load(dir / c.name), 2) << c.name;
        com::LONG state = 0;
        com::BSTR message = nullptr;
        ASSERT_EQ(browser->GetLoadState(&state, &message), com::S_OK);
        EXPECT_NE(Text(message), "") << c.name;
    }
    // This file was never written, so the reason comes from opening it and not from parsing.
    EXPECT_EQ(Load(dir / "missing.x3d"), 2);
    com::LONG state = 0;
    com::BSTR message = nullptr;
    ASSERT_EQ(browser->GetLoadState(&state, &message), com::S_OK);
    EXPECT_NE(Text(message).find("No such file"), std::string::npos);

    // The same browser has now failed four loads in a row, and none of them may keep a good scene
    // from showing.
    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    EXPECT_TRUE(CentreBecomes(kRed));
}

TEST_F(SceneAccess, ObjectsOfAnotherPlayerAreRefused) {
    wxFrame* otherFrame = new wxFrame(nullptr, wxID_ANY, "other player", wxPoint(420, 0), wxSize(400, 300));
    otherFrame->Show();
    platform::CAxHostWindow* otherHost = nullptr;
    ComPtr<player::IX3DBrowser> other;
    // Fills in the host and the browser of a second, independent player, so that objects from two
    // players exist side by side.
    OpenPlayer(otherFrame, otherHost, other);
    ASSERT_TRUE(other);
    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    ASSERT_EQ(LoadScene(other.Get(), kFixtures / "box_on_blue.x3d"), 1);

    ComPtr<player::IX3DScene> scene;
    ASSERT_EQ(browser->GetScene(scene.Receive()), com::S_OK);
    com::BSTR text = com::SysAllocStringFromUtf8(
        "<X3D profile='Immersive' version='3.3'><Scene><Background skyColor='0 1 0'/></Scene></X3D>");
    ComPtr<player::IX3DScene> foreignScene;
    ASSERT_EQ(other->CreateSceneFromString(text, foreignScene.Receive()), com::S_OK);
    com::SysFreeString(text);
    ComPtr<player::IX3DNode> foreignBox;
    ASSERT_EQ(foreignScene->CreateNode(u"Box", foreignBox.Receive()), com::S_OK);

    // A scene belongs to the browser that made it, and handing it to another is an invalid
    // argument.
    EXPECT_EQ(browser->ReplaceScene(foreignScene.Get()), com::E_INVALIDARG);
    ComPtr<player::IX3DNode> shape;
    ASSERT_EQ(scene->CreateNode(u"Shape", shape.Receive()), com::S_OK);
    const auto geometry = Field<player::IX3DSFNode>(shape, "geometry");
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->SetNodeValue(foreignBox.Get()), com::E_INVALIDARG);
    // The same field takes a Box made by its own player, which shows that the refusal above was
    // about the owner and not about the node's type.
    ComPtr<player::IX3DNode> ownBox;
    ASSERT_EQ(scene->CreateNode(u"Box", ownBox.Receive()), com::S_OK);
    EXPECT_EQ(geometry->SetNodeValue(ownBox.Get()), com::S_OK);
    EXPECT_TRUE(CentreBecomes(kRed)) << "the running scene stays";

    // The other player's objects are let go first, then its browser, and only then is the window
    // that hosts it deleted.
    foreignBox.Reset();
    foreignScene.Reset();
    other.Reset();
    delete otherFrame;
}

TEST_F(SceneAccess, ThePageForgetsHandlesOfReleasedObjectsAndOfScenesThatGo) {
    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    ASSERT_EQ(AskPage("handleCount"), "0");
    {
        ComPtr<player::IX3DScene> scene;
        ASSERT_EQ(browser->GetScene(scene.Receive()), com::S_OK);
        ComPtr<player::IX3DNode> mover;
        ASSERT_EQ(scene->FindNode(u"Mover", mover.Receive()), com::S_OK);
        const auto translation = Field<player::IX3DField>(mover, "translation");
        // The scene and the node make two; the field adds none of its own. Once the scene and the
        // node pointer are released, one handle is left, the node that the field keeps.
        EXPECT_EQ(AskPage("handleCount"), "2");
        scene.Reset();
        mover.Reset();
        EXPECT_EQ(AskPage("handleCount"), "1") << "a field holds its node";
        com::BSTR value = nullptr;
        EXPECT_EQ(translation->GetValueText(&value), com::S_OK);
        EXPECT_EQ(Text(value), "0 0 0");
    }
    EXPECT_EQ(AskPage("handleCount"), "0");

    // FindNode releases the scene it asked for before it returns, so this leaves a single handle,
    // for the node.
    ComPtr<player::IX3DNode> oldMover = FindNode(browser.Get(), "Mover");
    com::BSTR text = com::SysAllocStringFromUtf8(
        "<X3D profile='Immersive' version='3.3'><Scene><Background skyColor='0 1 0'/></Scene></X3D>");
    ComPtr<player::IX3DScene> made;
    ASSERT_EQ(browser->CreateSceneFromString(text, made.Receive()), com::S_OK);
    com::SysFreeString(text);
    ComPtr<player::IX3DNode> madeNode;
    ASSERT_EQ(made->CreateNode(u"Transform", madeNode.Receive()), com::S_OK);
    // The old node, the made scene and the node created in it. Replacing the running scene drops
    // the first of these and keeps the other two.
    EXPECT_EQ(AskPage("handleCount"), "3");
    ASSERT_EQ(browser->ReplaceScene(made.Get()), com::S_OK);
    EXPECT_EQ(AskPage("handleCount"), "2") << "the replaced scene's node is forgotten";
    com::BSTR type = nullptr;
    // The pointer is still valid to call, but its node went with the replaced scene, so the call
    // fails instead of reaching something else.
    EXPECT_LT(oldMover->GetTypeName(&type), 0);
    ASSERT_EQ(madeNode->GetTypeName(&type), com::S_OK);
    EXPECT_EQ(Text(type), "Transform");
    com::LONG count = 0;
    ASSERT_EQ(made->GetRootNodeCount(&count), com::S_OK);
    // The Background alone: CreateNode makes a node without adding it to the scene's roots, so the
    // Transform is not counted.
    EXPECT_EQ(count, 1);

    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    EXPECT_EQ(AskPage("handleCount"), "0") << "a load forgets the scene it replaces";
    EXPECT_LT(made->GetRootNodeCount(&count), 0);
    // The page has already dropped these handles in the load, so releasing them now must leave the
    // count at zero and the new scene's nodes reachable.
    oldMover.Reset();
    madeNode.Reset();
    made.Reset();
    EXPECT_EQ(AskPage("handleCount"), "0");
    EXPECT_TRUE(FindNode(browser.Get(), "Mover")) << "releasing handles the page forgot touches nothing";
}

TEST_F(SceneAccess, ChangesBetweenBeginAndEndUpdateWaitForTheEndWhileTheSceneAnimates) {
    ASSERT_EQ(Load(kFixtures / "blinking_box.x3d"), 1);
    ASSERT_TRUE(CentreBecomes(kRed));
    ComPtr<player::IX3DScene> scene;
    ASSERT_EQ(browser->GetScene(scene.Receive()), com::S_OK);
    const auto translation = Field<player::IX3DField>(FindNode(browser.Get(), "Mover"), "translation");
    const auto touch = Field<player::IX3DSFBool>(FindNode(browser.Get(), "Touch"), "enabled");
    const auto geometry = Field<player::IX3DSFNode>(FindNode(browser.Get(), "Marker"), "geometry");
    // Made before the update opens, so that only changes to fields are held back below.
    ComPtr<player::IX3DNode> sphere;
    ASSERT_EQ(scene->CreateNode(u"Sphere", sphere.Receive()), com::S_OK);
    ASSERT_TRUE(translation && touch && geometry);

    ASSERT_EQ(browser->BeginUpdate(), com::S_OK);
    EXPECT_EQ(translation->SetValueText(u"4 0 0"), com::S_OK);
    EXPECT_EQ(touch->SetBoolValue(0), com::S_OK);
    EXPECT_EQ(geometry->SetNodeValue(sphere.Get()), com::S_OK);
    EXPECT_LT(translation->SetValueText(u"not a vector"), 0) << "a bad value fails when it is set, not at the end";
    // Until the end, reads give the values from before the update: the old translation, the sensor
    // still enabled and no geometry.
    com::BSTR text = nullptr;
    ASSERT_EQ(translation->GetValueText(&text), com::S_OK);
    EXPECT_EQ(Text(text), "0 0 0");
    com::LONG enabled = 0;
    ASSERT_EQ(touch->GetBoolValue(&enabled), com::S_OK);
    EXPECT_EQ(enabled, 1);
    ComPtr<player::IX3DNode> held;
    // S_FALSE counts as success: the field can be read but holds no node yet.
    EXPECT_EQ(geometry->GetNodeValue(held.Receive()), com::S_FALSE);
    // Seeing green and then red takes a full change of colour, so the scene's own animation is not
    // held back with the host's changes.
    EXPECT_TRUE(CentreBecomes(kGreen)) << "the scene animates during the update";
    EXPECT_TRUE(CentreBecomes(kRed)) << "the scene animates during the update";

    ASSERT_EQ(browser->EndUpdate(), com::S_OK);
    ASSERT_EQ(translation->GetValueText(&text), com::S_OK);
    EXPECT_EQ(Text(text), "4 0 0");
    ASSERT_EQ(touch->GetBoolValue(&enabled), com::S_OK);
    EXPECT_EQ(enabled, 0);
    ASSERT_EQ(geometry->GetNodeValue(held.Receive()), com::S_OK);
    com::BSTR type = nullptr;
    ASSERT_EQ(held->GetTypeName(&type), com::S_OK);
    EXPECT_EQ(Text(type), "Sphere");
    EXPECT_TRUE(CentreBecomes(kBlue)) << "the box moved away";
    // The box has to come back to the centre before its blinking can be seen there again.
    ASSERT_EQ(translation->SetValueText(u"0 0 0"), com::S_OK);
    EXPECT_TRUE(CentreBecomes(kGreen)) << "the scene animates after the update";
    EXPECT_TRUE(CentreBecomes(kRed)) << "the scene animates after the update";
}

TEST_F(SceneAccess, NestedUpdatesDeliverAtTheOutermostEndAndAnUnmatchedEndFails) {
    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    const auto translation = Field<player::IX3DField>(FindNode(browser.Get(), "Mover"), "translation");
    ASSERT_TRUE(translation);
    // Reads the field anew at each call, so each check sees the value as it is at that moment.
    const auto value = [&translation] {
        com::BSTR text = nullptr;
        EXPECT_EQ(translation->GetValueText(&text), com::S_OK);
        return Text(text);
    };
    // This failed end leaves nothing behind: after the two begins and one end that follow, an
    // update is still open.
    EXPECT_LT(browser->EndUpdate(), 0) << "no update is open";

    ASSERT_EQ(browser->BeginUpdate(), com::S_OK);
    ASSERT_EQ(browser->BeginUpdate(), com::S_OK);
    ASSERT_EQ(translation->SetValueText(u"4 0 0"), com::S_OK);
    // Two begins less one end leave one update open, so the change stays held. The second end
    // delivers both held changes in order, "4 0 0" and then "1 0 0", and the later one remains.
    ASSERT_EQ(browser->EndUpdate(), com::S_OK);
    EXPECT_EQ(value(), "0 0 0") << "the outer update is still open";
    ASSERT_EQ(translation->SetValueText(u"1 0 0"), com::S_OK);
    ASSERT_EQ(browser->EndUpdate(), com::S_OK);
    EXPECT_EQ(value(), "1 0 0") << "held changes apply in the order they were made";
    EXPECT_LT(browser->EndUpdate(), 0);
    ASSERT_EQ(translation->SetValueText(u"2 0 0"), com::S_OK);
    EXPECT_EQ(value(), "2 0 0") << "with no update open a change applies at once";

    // A load leaves an open update open: the host's pairs stay matched.
    ASSERT_EQ(browser->BeginUpdate(), com::S_OK);
    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    // The earlier field belongs to the scene that the load replaced, so the field is looked up
    // again in the new one.
    const auto loaded = Field<player::IX3DField>(FindNode(browser.Get(), "Mover"), "translation");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->SetValueText(u"3 0 0"), com::S_OK);
    com::BSTR text = nullptr;
    ASSERT_EQ(loaded->GetValueText(&text), com::S_OK);
    // The update opened before the load still holds back this change, although the field belongs
    // to a scene that came later.
    EXPECT_EQ(Text(text), "0 0 0");
    ASSERT_EQ(browser->EndUpdate(), com::S_OK);
    ASSERT_EQ(loaded->GetValueText(&text), com::S_OK);
    EXPECT_EQ(Text(text), "3 0 0");
}

// A call waits for the page in the event loop, where its caller may let go
// of the object it called: the object lives until its call is over.
TEST_F(SceneAccess, AnObjectLetGoOfDuringItsOwnCallLivesUntilTheCallIsOver) {
    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    // The test's one reference, given up from the loop the call waits in.
    ComPtr<player::IX3DNode> mover = FindNode(browser.Get(), "Mover");
    ASSERT_TRUE(mover);
    player::IX3DNode* node = mover.Get();
    // The extra reference keeps the node alive through Reset. What remains is one reference that
    // no smart pointer owns, and the idle callback is to release it.
    node->AddRef();
    mover.Reset();
    // An idle callback runs only when the event loop does, so the release falls inside the
    // GetField call below, which waits in that loop.
    g_idle_add(
        [](gpointer object) -> gboolean {
            static_cast<player::IX3DNode*>(object)->Release();
            return G_SOURCE_REMOVE;
        },
        node);
    ComPtr<player::IX3DField> translation;
    ASSERT_EQ(node->GetField(u"translation", translation.Receive()), com::S_OK);
    ASSERT_TRUE(translation);
    ComPtr<player::IX3DNode> owner;
    // The raw pointer's own reference is gone by now, so the node is reached through the field and
    // not through that pointer.
    ASSERT_EQ(translation->GetNode(owner.Receive()), com::S_OK) << "the field holds the node it came from";
    com::BSTR name = nullptr;
    ASSERT_EQ(owner->GetNodeName(&name), com::S_OK);
    EXPECT_EQ(Text(name), "Mover");
}

}  // namespace
