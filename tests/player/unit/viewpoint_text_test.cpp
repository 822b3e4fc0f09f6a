// The user's view written as a viewpoint element: what the page tells, read
// strictly, and numbers as an author would write them.

#include "viewpoint_text.h"

#include <gtest/gtest.h>

namespace {

// X3DNumber() keeps six significant digits, not six decimals: 123456.789 gives 123457, while
// 0.00012345678 still shows 0.000123457. Noise close to zero becomes a plain 0 without a sign, as
// -3e-7 and -0.0 show, and large values such as 25000000 are written out without an exponent.
TEST(ViewpointText, NumbersKeepSixDigitsAndLoseRoundingNoise) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {6, "6"},
        {-10, "-10"},
        {0.7853981633974483, "0.785398"},
        {1.5707963267948966, "1.5708"},
        {2.4492935982947064e-16, "0"},
        {-3e-7, "0"},
        {0.00012345678, "0.000123457"},
        {123456.789, "123457"},
        {999999.7, "1000000"},
        {25000000, "25000000"},
        {-1234.5678, "-1234.57"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(player::X3DNumber(c.value), c.text) << c.value;
    }
}

// The answer is the element name, three position numbers, four for the orientation, three for the
// centre of rotation and the field of view; the rest of the text, spaces included, is the
// description.
TEST(ViewpointText, ThePagesAnswerBecomesAnElementToPaste) {
    const auto view = player::ParseUserViewpoint(
        "Viewpoint 1.0000000000000002 1.6 -4.440892098500626e-16 0 1 0 0.7853981633974483 0 0 0 0.785398 Front <door> & 'hall'");
    ASSERT_TRUE(view);
    EXPECT_EQ(player::ViewpointElement(*view),
              "<Viewpoint description='Front &lt;door> &amp; &apos;hall&apos; (copied view)' position='1 1.6 0' "
              "orientation='0 1 0 0.785398' centerOfRotation='0 0 0' fieldOfView='0.785398'/>");

    // An angle of 1e-12 counts as no turn, so the axis 1 0 0 is replaced by 0 0 1. The trailing
    // space leaves an empty description.
    const auto unturned = player::ParseUserViewpoint("Viewpoint 0 0 10 1 0 0 1e-12 0 0 0 0.6 ");
    ASSERT_TRUE(unturned);
    EXPECT_EQ(player::ViewpointElement(*unturned),
              "<Viewpoint description='Copied view' position='0 0 10' orientation='0 0 1 0' centerOfRotation='0 0 0' "
              "fieldOfView='0.6'/>");

    const auto ortho = player::ParseUserViewpoint("OrthoViewpoint 0 0 10 0 0 1 0 0 0 0 -2 -1.5 2 1.5 Plan");
    ASSERT_TRUE(ortho);
    EXPECT_EQ(player::ViewpointElement(*ortho),
              "<OrthoViewpoint description='Plan (copied view)' position='0 0 10' orientation='0 0 1 0' "
              "centerOfRotation='0 0 0' fieldOfView='-2 -1.5 2 1.5'/>");
}

TEST(ViewpointText, AnAnswerOfAnotherShapeIsNoView) {
    // The third text has ten numbers and lacks the field of view; the last gives OrthoViewpoint
    // one such number where four are needed.
    for (const char* text : {"", "Viewpoint", "Viewpoint 0 0 10 0 0 1 0 0 0 0", "Viewpoint 0 0 10 0 0 1 0 0 0 x 0.7 ",
                             "Viewpoint 0 0 10 0 0 1 0 0 0 0 NaN ", "Viewpoint 0 0 10 0 0 1 0 0 0 0 Infinity ",
                             "Transform 0 0 10 0 0 1 0 0 0 0 0.7 ", "Viewpoint  0 0 10 0 0 1 0 0 0 0 0.7 ",
                             "OrthoViewpoint 0 0 10 0 0 1 0 0 0 0 0.7 "}) {
        EXPECT_FALSE(player::ParseUserViewpoint(text)) << text;
    }
}

}  // namespace
