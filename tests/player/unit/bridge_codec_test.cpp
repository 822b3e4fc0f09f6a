// How values are written and read on their way to and from the page, and
// the call table's own consistency.

#include "bridge_calls.h"
#include "bridge_codec.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace player;

// Pins down the text forms in which values cross to and from the page, then checks the table of
// calls. Flags and words must match exactly, a number is read from the start of its text, and
// fields and lists keep their empty parts.
TEST(BridgeCodec, OnlyAOneIsASetFlag) {
    EXPECT_EQ(codec::FlagText(true), "1");
    EXPECT_EQ(codec::FlagText(false), "0");
    for (const char* unset : {"0", "", "true", "11", " 1", "1 "}) EXPECT_FALSE(codec::FlagOf(unset)) << unset;
    EXPECT_TRUE(codec::FlagOf("1"));
}

// Leading blanks are skipped and whatever follows the number is dropped, so "60fps" is 60. Text
// with no number gives no value rather than 0, which keeps it apart from a real zero.
TEST(BridgeCodec, ANumberIsWhatTheTextStartsWith) {
    const struct {
        std::string text;
        std::optional<double> number;
    } cases[] = {
        {"3", 3}, {"-1", -1}, {"2.5", 2.5}, {"1e3", 1000}, {" 7", 7}, {"60fps", 60},
        {"", std::nullopt}, {"fast", std::nullopt}, {"-", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(codec::NumberOf(c.text), c.number) << '"' << c.text << '"';
    EXPECT_EQ(codec::NumberText(-12), "-12");
}

// "EXAMINE WALK" does occur in the list and would pass a plain substring search, but it is two
// words. Case counts as well.
TEST(BridgeCodec, AWordIsFoundOnlyWhole) {
    const std::string types = "EXAMINE WALK FLY";
    for (const char* word : {"EXAMINE", "WALK", "FLY"}) EXPECT_TRUE(codec::HasWord(types, word)) << word;
    for (const char* word : {"", "WAL", "ALK", "EXAMINE WALK", "walk", " "}) {
        EXPECT_FALSE(codec::HasWord(types, word)) << '"' << word << '"';
    }
    EXPECT_FALSE(codec::HasWord("", "WALK"));
}

TEST(BridgeCodec, AFieldIsThreeTabSeparatedParts) {
    const auto field = codec::FieldOf("translation\tSFVec3f\tinputOutput");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->name, "translation");
    EXPECT_EQ(field->type, "SFVec3f");
    EXPECT_EQ(field->access, "inputOutput");
    // Two tabs alone make a whole field with three empty parts; with fewer than two there is no
    // field.
    const auto empty = codec::FieldOf("\t\t");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->name + empty->type + empty->access, "");
    // Only the first two tabs split the text, so a further one stays inside the access part.
    EXPECT_EQ(codec::FieldOf("a\tb\tc\td")->access, "c\td");
    for (const char* broken : {"", "translation", "translation\tSFVec3f"}) {
        EXPECT_FALSE(codec::FieldOf(broken)) << broken;
    }
}

// n line breaks give n + 1 items. Empty text is therefore one empty item, not an empty list, and a
// closing break adds an empty item at the end.
TEST(BridgeCodec, LinesKeepEveryItemEmptyOnesToo) {
    EXPECT_EQ(codec::LinesOf(""), std::vector<std::string>{""});
    EXPECT_EQ(codec::LinesOf("a.png\nb.png"), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(codec::LinesOf("a.png\n"), (std::vector<std::string>{"a.png", ""}));
    EXPECT_EQ(codec::LinesOf("\n\nc"), (std::vector<std::string>{"", "", "c"}));
}

TEST(BridgeCalls, EachCallIsInTheTableOnceWithArgumentsThatEndAtTheFirstNone) {
    std::set<std::string_view> names;
    for (const BridgeCall* call : kBridgeCalls) {
        EXPECT_TRUE(names.insert(call->name).second) << call->name << " twice";
        // Starts behind the last counted argument: a value placed after a None would be left out
        // of the count, and is caught here.
        for (std::size_t i = call->ArgumentCount(); i < BridgeCall::kMaxArguments; ++i) {
            EXPECT_EQ(call->arguments[i], BridgeValue::None) << call->name << " has an argument after a None";
        }
    }
    // Counts written out by hand, because an ArgumentCount that returned kMaxArguments for each
    // call would leave the loop above with nothing to check.
    EXPECT_EQ(bridge::kLoad.ArgumentCount(), 6u);
    EXPECT_EQ(bridge::kSetBoolValue.ArgumentCount(), 3u);
    EXPECT_EQ(bridge::kVersion.ArgumentCount(), 0u);
}

}  // namespace
