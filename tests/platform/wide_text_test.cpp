// Text crossing into and out of component interfaces.

#include "platform/com/wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace com;

TEST(WideText, ValidUtf8ConvertsBothWays) {
    struct Case {
        std::string utf8;
        std::u16string wide;
    };
    const Case cases[] = {
        {"", u""},
        {"/scenes/park.x3d", u"/scenes/park.x3d"},
        {"C:\\sc\xC3\xA8nes", u"C:\\sc\u00E8nes"},
        {"\xE5\x85\xAC\xE5\x9C\x92.x3d", u"\u516C\u5712.x3d"},
        {"\xF0\x9F\x8C\xB3", u"\U0001F333"},  // outside the basic plane: a surrogate pair
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideFromUtf8(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(Utf8FromWide(c.wide), c.utf8) << c.utf8;
    }
}

TEST(WideText, BytesThatAreNoUtf8ComeBackUnchanged) {
    // A file name in another 8-bit encoding, a cut sequence, an overlong
    // slash, an encoded surrogate, a lone continuation byte.
    for (const std::string bytes : {"/tmp/sc\xE8nes.x3d", "/tmp/cut\xE5\x85", "/tmp/\xC0\xAF", "/tmp/\xED\xA0\x80",
                                    "\x80", "\xFF\xFE"}) {
        const std::u16string wide = WideFromUtf8(bytes);
        EXPECT_EQ(Utf8FromWide(wide), bytes);
    }
    EXPECT_EQ(WideFromUtf8("\xE8"), std::u16string(1, char16_t{0xDCE8}));
}

TEST(WideText, UnpairedSurrogatesFromAComponentBecomeReplacementCharacters) {
    EXPECT_EQ(Utf8FromWide(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8FromWide(std::u16string{char16_t{0xDC01}, u'a'}), "\xEF\xBF\xBD" "a");
}

TEST(WideText, BstrHoldsTheWholeConvertedText) {
    BSTR text = SysAllocStringFromUtf8("/s/\xE5\x85\xAC.x3d");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 8u);
    EXPECT_EQ(Utf8FromBstr(text), "/s/\xE5\x85\xAC.x3d");
    SysFreeString(text);
    EXPECT_EQ(Utf8FromBstr(nullptr), "");
}

}  // namespace
