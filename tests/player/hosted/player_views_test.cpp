// Moving between the views of the running scene through IX3DViews, seen on
// the screen: the real component in a host window, X_ITE drawing under the
// suite's display.

#include "hosted_player.h"

#include "player/views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_support;
using com::ComPtr;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// Takes over the string: it is freed here, so a caller may pass each returned BSTR once and must
// not use it afterwards.
std::string Text(com::BSTR text) {
    std::string utf8 = com::Utf8FromBstr(text);
    com::SysFreeString(text);
    return utf8;
}

class PlayerViews : public HostedPlayerTest {
protected:
    void SetUp() override {
        HostedPlayerTest::SetUp();
        // The base SetUp has to run first, since browser, the pointer asked for this second
        // interface, belongs to the base fixture.
        ASSERT_EQ(browser.As(views), com::S_OK);
    }
    void TearDown() override {
        // Gives up this reference before the base fixture takes down what it set up.
        views.Reset();
        HostedPlayerTest::TearDown();
    }

    com::LONG Bound() {
        // Starts at -2, which is neither an index nor the -1 reported when no viewpoint is bound,
        // so a call that succeeds without writing its result is noticed.
        com::LONG index = -2;
        EXPECT_EQ(views->GetBoundViewpoint(&index), com::S_OK);
        return index;
    }
    // The centre stays `colour` over a few seconds: longer than the fixtures'
    // animations take to change it.
    bool CentreStays(const Rgb& colour) {
        bool kept = true;
        // The condition is the reverse of what is hoped for: pumping ends early at the first
        // sample of another colour, and kept holds the result of the last sample. True therefore
        // means that no sample differed until the three seconds ran out.
        PumpUntil([&] { return !(kept = Looks(PixelFromCentre(), colour)); }, std::chrono::seconds(3));
        return kept;
    }

    ComPtr<player::IX3DViews> views;
};

TEST_F(PlayerViews, EveryViewpointIsListedInSceneOrderAndBindsItsOwnPicture) {
    ASSERT_EQ(Load(kFixtures / "three_viewpoints.x3d"), 1);
    EXPECT_TRUE(CentreBecomes(kRed));

    com::LONG count = 0;
    ASSERT_EQ(views->GetViewpointCount(&count), com::S_OK);
    ASSERT_EQ(count, 3);
    // DEF name and description of each viewpoint in scene order. A missing one is expected as an
    // empty string, and the third viewpoint has neither.
    const std::vector<std::pair<std::string, std::string>> listed{{"Left", "Red box"}, {"Middle", ""}, {"", ""}};
    for (com::LONG i = 0; i < count; ++i) {
        com::BSTR name = nullptr;
        com::BSTR description = nullptr;
        ASSERT_EQ(views->GetViewpoint(i, &name, &description), com::S_OK);
        EXPECT_EQ(std::make_pair(Text(name), Text(description)), listed[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(Bound(), 0);
    // The order of the rows matters, as each starts from the view the row before it bound. From
    // index 1, next gives 2, next again wraps to 0, and previous wraps back to 2.
    const struct {
        const char* how;
        std::function<com::HRESULT()> bind;
        Rgb centre;
        com::LONG bound;
        const char* atOnce;  // where the viewer stands as the call returns, without transition
    } steps[] = {
        {"by index, with transition", [&] { return views->BindViewpoint(1, com::VARIANT_TRUE); }, kGreen, 1, nullptr},
        {"next", [&] { return views->BindNextViewpoint(); }, kBlue, 2, nullptr},
        {"next wraps round", [&] { return views->BindNextViewpoint(); }, kRed, 0, nullptr},
        {"previous wraps round", [&] { return views->BindPreviousViewpoint(); }, kBlue, 2, nullptr},
        {"first", [&] { return views->BindFirstViewpoint(); }, kRed, 0, nullptr},
        {"last", [&] { return views->BindLastViewpoint(); }, kBlue, 2, nullptr},
        {"by DEF name", [&] { return views->BindViewpointNamed(u"Middle", com::VARIANT_FALSE); }, kGreen, 1,
         "position='0 0 6'"},
        {"by description", [&] { return views->BindViewpointNamed(u"Red box", com::VARIANT_FALSE); }, kRed, 0,
         "position='-10 0 6'"},
        {"by index", [&] { return views->BindViewpoint(2, com::VARIANT_FALSE); }, kBlue, 2, "position='10 0 6'"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.how);
        ASSERT_EQ(step.bind(), com::S_OK);
        // Read before any further pumping, so the position must already be the final one when the
        // bind call returns. Rows that leave atOnce null are judged only by the picture they
        // arrive at and the bound index.
        if (step.atOnce != nullptr) {
            com::BSTR text = nullptr;
            ASSERT_EQ(views->GetViewAsViewpoint(&text), com::S_OK);
            const std::string view = Text(text);
            EXPECT_NE(view.find(step.atOnce), std::string::npos) << view;
        }
        EXPECT_TRUE(CentreBecomes(step.centre)) << *PixelFromCentre();
        EXPECT_EQ(Bound(), step.bound);
    }

    // Valid indices are 0 to 2, so these two lie just outside either end. The last row above left
    // 2 bound, which is what the final check expects to find still there.
    EXPECT_EQ(views->BindViewpoint(3, com::VARIANT_TRUE), com::E_INVALIDARG);
    EXPECT_EQ(views->BindViewpoint(-1, com::VARIANT_TRUE), com::E_INVALIDARG);
    EXPECT_EQ(views->BindViewpointNamed(u"Nowhere", com::VARIANT_TRUE), com::E_INVALIDARG);
    EXPECT_EQ(Bound(), 2) << "a failed bind leaves the view";
}

TEST_F(PlayerViews, NothingShownYetAnswersNothingAndChangesNothing) {
    com::LONG count = 7;
    EXPECT_EQ(views->GetViewpointCount(&count), com::E_FAIL);
    EXPECT_EQ(views->BindNextViewpoint(), com::E_FAIL);
    EXPECT_EQ(views->SetPaused(com::VARIANT_TRUE), com::E_FAIL);
    // A non-null start value, never read or freed as a string, so that the null check below proves
    // the failing call cleared its result.
    com::BSTR text = reinterpret_cast<com::BSTR>(&count);
    EXPECT_EQ(views->GetViewAsViewpoint(&text), com::E_FAIL);
    EXPECT_EQ(text, nullptr);

    // The refused calls must leave nothing behind for the first scene: had the bind of the next
    // viewpoint been kept for later, the scene would not open on index 0 with the red box.
    ASSERT_EQ(Load(kFixtures / "three_viewpoints.x3d"), 1);
    EXPECT_TRUE(CentreBecomes(kRed));
    EXPECT_EQ(Bound(), 0);
}

TEST_F(PlayerViews, BackToTheAuthoredViewAndAReloadStartsThereToo) {
    const auto scene = kFixtures / "three_viewpoints.x3d";
    ASSERT_EQ(Load(scene), 1);
    ASSERT_TRUE(CentreBecomes(kRed));

    // The whole scene in view: the green box in the middle of the three.
    ASSERT_EQ(views->ShowAll(), com::S_OK);
    ASSERT_TRUE(CentreBecomes(kGreen));
    // The page tells the view every 250 ms: a reload keeps it.
    PumpUntil([] { return false; }, std::chrono::milliseconds(600));
    ASSERT_EQ(Load(scene), 1);
    ASSERT_TRUE(CentreBecomes(kGreen)) << "the reload kept the user's view";

    ASSERT_EQ(views->ReturnToAuthoredView(), com::S_OK);
    EXPECT_TRUE(CentreBecomes(kRed));
    EXPECT_EQ(Bound(), 0);
    // Gives the page time for at least two of its 250 ms reports, so that the authored view
    // replaces the one kept from Show All before the reload.
    PumpUntil([] { return false; }, std::chrono::milliseconds(600));
    ASSERT_EQ(Load(scene), 1);
    // CentreBecomes would be content with a first red frame. Holding the colour for three seconds
    // also catches an old view that is put back only after the scene has appeared.
    EXPECT_TRUE(CentreStays(kRed)) << *PixelFromCentre();
}

TEST_F(PlayerViews, ASceneWithoutAViewpointOpensShowingAllOfItselfAndItsViewIsAViewLikeAnyOther) {
    // The default view stands inside the box: all sky, before it is fitted.
    const auto scene = kFixtures / "box_without_viewpoint.x3d";
    // Red at the centre rules out the default view from inside the box. Blue at two opposite
    // points, 150 across and 110 down from the centre, rules out a view so close that the box
    // fills the picture.
    const auto wholeBoxInView = [&] {
        return Looks(PixelFromCentre(), kRed) && Looks(PixelFromCentre(-150, -110), kBlue) &&
               Looks(PixelFromCentre(150, 110), kBlue);
    };
    ASSERT_EQ(Load(scene), 1);
    EXPECT_TRUE(PumpUntil(wholeBoxInView, std::chrono::seconds(10))) << *PixelFromCentre();
    EXPECT_EQ(Bound(), -1);

    com::BSTR text = nullptr;
    ASSERT_EQ(views->GetViewAsViewpoint(&text), com::S_OK);
    const std::string fitted = Text(text);
    // The viewer stands level with the box centre at 10 5 0, which is also the centre of rotation.
    // The distance, the third number of the position, is left open here.
    EXPECT_TRUE(fitted.starts_with("<Viewpoint description='Copied view' position='10 5 ")) << fitted;
    EXPECT_NE(fitted.find("centerOfRotation='10 5 0'"), std::string::npos) << fitted;

    // Not navigated: the next load of the file opens the same way.
    PumpUntil([] { return false; }, std::chrono::milliseconds(600));
    ASSERT_EQ(Load(scene), 1);
    EXPECT_TRUE(PumpUntil(wholeBoxInView, std::chrono::seconds(10))) << *PixelFromCentre();
    ASSERT_EQ(views->GetViewAsViewpoint(&text), com::S_OK);
    EXPECT_EQ(Text(text), fitted);

    // Back to the authored view is the fitted one as well, and Show All
    // moves nothing.
    ASSERT_EQ(views->ReturnToAuthoredView(), com::S_OK);
    ASSERT_EQ(views->GetViewAsViewpoint(&text), com::S_OK);
    EXPECT_EQ(Text(text), fitted);
    ASSERT_EQ(views->ShowAll(), com::S_OK);
    // Begins as the fitted view and changes only when a later answer differs, which also ends the
    // wait. Passing therefore takes the full three seconds, and a failure prints the first view
    // that deviated.
    std::string shown = fitted;
    PumpUntil([&] { return views->GetViewAsViewpoint(&text) == com::S_OK && (shown = Text(text)) != fitted; },
              std::chrono::seconds(3));
    EXPECT_EQ(shown, fitted);
}

TEST_F(PlayerViews, NavigationTypesAndHeadlightFollowTheBoundNavigationInfo) {
    com::BSTR allowed = nullptr;
    com::BSTR current = nullptr;
    com::VARIANT_BOOL on = com::VARIANT_FALSE;
    // A scene without a NavigationInfo of its own has the default one.
    ASSERT_EQ(Load(kFixtures / "three_viewpoints.x3d"), 1);
    ASSERT_EQ(views->GetNavigationTypes(&allowed, &current), com::S_OK);
    EXPECT_EQ(Text(allowed), "EXAMINE WALK FLY PLANE LOOKAT NONE");
    EXPECT_EQ(Text(current), "EXAMINE");
    ASSERT_EQ(views->GetHeadlight(&on), com::S_OK);
    EXPECT_EQ(on, com::VARIANT_TRUE);

    ASSERT_EQ(Load(kFixtures / "headlit_box.x3d"), 1);
    EXPECT_TRUE(CentreBecomes(kWhite));
    ASSERT_EQ(views->GetNavigationTypes(&allowed, &current), com::S_OK);
    EXPECT_EQ(Text(allowed), "EXAMINE FLY");
    EXPECT_EQ(Text(current), "EXAMINE");
    ASSERT_EQ(views->SetNavigationType(player::kNavigationFly), com::S_OK);
    // The type is checked against the list of the bound NavigationInfo. The next call is refused
    // although both its names are on that list, because one type is expected and not a list. The
    // reads after them show that neither refusal disturbed FLY or the allowed types.
    EXPECT_EQ(views->SetNavigationType(player::kNavigationWalk), com::E_INVALIDARG) << "the scene allows no walking";
    EXPECT_EQ(views->SetNavigationType(u"FLY EXAMINE"), com::E_INVALIDARG);
    ASSERT_EQ(views->GetNavigationTypes(&allowed, &current), com::S_OK);
    EXPECT_EQ(Text(allowed), "EXAMINE FLY");
    EXPECT_EQ(Text(current), "FLY");

    ASSERT_EQ(views->GetHeadlight(&on), com::S_OK);
    EXPECT_EQ(on, com::VARIANT_TRUE);
    ASSERT_EQ(views->SetHeadlight(com::VARIANT_FALSE), com::S_OK);
    // The white seen before came from the headlight alone, so switching it off must turn the box
    // black, and switching it on again must bring the white back.
    EXPECT_TRUE(CentreBecomes(kBlack)) << "the box has no other light";
    ASSERT_EQ(views->GetHeadlight(&on), com::S_OK);
    EXPECT_EQ(on, com::VARIANT_FALSE);
    ASSERT_EQ(views->SetHeadlight(com::VARIANT_TRUE), com::S_OK);
    EXPECT_TRUE(CentreBecomes(kWhite));
}

TEST_F(PlayerViews, APausedSceneStandsStillWhileTheBridgeAnswersAndTheUserStillMoves) {
    // The box turns red and green every second.
    ASSERT_EQ(Load(kFixtures / "blinking_box.x3d"), 1);
    ASSERT_TRUE(CentreBecomes(kRed));
    ASSERT_TRUE(CentreBecomes(kGreen));

    ASSERT_EQ(views->SetPaused(com::VARIANT_TRUE), com::S_OK);
    com::VARIANT_BOOL paused = com::VARIANT_FALSE;
    ASSERT_EQ(views->GetPaused(&paused), com::S_OK);
    EXPECT_EQ(paused, com::VARIANT_TRUE);
    // The pause may fall just after a colour change, so the colour is sampled instead of assumed
    // to be green. Everything up to the resume is compared with this sample.
    const Rgb still = Looks(PixelFromCentre(), kRed) ? kRed : kGreen;
    EXPECT_TRUE(CentreStays(still));
    // Longer than the page's heartbeat may go unanswered.
    PumpUntil([] { return false; }, std::chrono::seconds(6));
    com::LONG state = 0;
    ASSERT_EQ(browser->GetLoadState(&state, nullptr), com::S_OK);
    EXPECT_EQ(state, 1) << "the page answered its heartbeat while paused";
    EXPECT_TRUE(Looks(PixelFromCentre(), still));

    ASSERT_EQ(views->SetPaused(com::VARIANT_FALSE), com::S_OK);
    ASSERT_EQ(views->GetPaused(&paused), com::S_OK);
    EXPECT_EQ(paused, com::VARIANT_FALSE);
    // Only the opposite colour proves that time runs again, since the held colour would also be
    // seen in a scene that is still paused.
    EXPECT_TRUE(CentreBecomes(still == kRed ? kGreen : kRed)) << "the scene's time goes on";

    // Paused once more, so that the change of view below can come only from Show All and not from
    // the running scene.
    ASSERT_EQ(views->SetPaused(com::VARIANT_TRUE), com::S_OK);
    com::BSTR text = nullptr;
    ASSERT_EQ(views->GetViewAsViewpoint(&text), com::S_OK);
    const std::string before = Text(text);
    ASSERT_EQ(views->ShowAll(), com::S_OK);
    // The call is tested before Text, so a string is read and freed only when the call has
    // delivered one. Each round fetches a new string and compares it with the view taken before
    // Show All.
    EXPECT_TRUE(PumpUntil([&] { return views->GetViewAsViewpoint(&text) == com::S_OK && Text(text) != before; },
                          std::chrono::seconds(10)))
        << "the view moves while the scene is paused: " << before;
}

}  // namespace
