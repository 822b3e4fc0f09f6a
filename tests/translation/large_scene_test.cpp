/*
 * Tests the scene writer at two extremes, nesting depth and attribute length, by comparing its
 * literal with text built alongside the input.
 */
#include "tests/translation/writer_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using translation_test::SceneLiteral;

// The writer descends one call per element: the deepest document the reader
// accepts must not exhaust the stack.
TEST(LargeScenes, DeepestAcceptedNestingIsWritten) {
    // The Scene element takes one level itself.
    const std::size_t levels = platform::XmlDocument::kMaxDepth - 1;
    std::string xml = "<Scene>";
    for (std::size_t i = 0; i < levels; ++i) xml += "<T>";
    for (std::size_t i = 0; i < levels; ++i) xml += "</T>";
    xml += "</Scene>";
    const std::string literal = SceneLiteral(xml);
    // Each level indents by two spaces, so with 3 levels the innermost T would stand after 6.
    const std::string innermost = std::string(2 * levels, ' ') + "{ _type_:'T'\n" + std::string(2 * levels, ' ') + "}\n";
    EXPECT_NE(literal.find(innermost), std::string::npos);
    EXPECT_TRUE(literal.ends_with("\n ]\n};\n"));
}

TEST(LargeScenes, FiftyMegabyteAttributeIsWrittenWhole) {
    std::string block;
    std::string expectedBlock;
    for (int i = 0; i < 1000; ++i) {
        // The two spaces after a number must come out as a single comma, so 0 and 1 become `0,1,`.
        block += std::to_string(i) + "  ";
        expectedBlock += std::to_string(i) + ",";
    }
    std::string value;
    std::string expected;
    while (value.size() < (50u << 20)) {
        value += block;
        expected += expectedBlock;
    }
    // The blanks after the last number are trimmed, so no comma follows it.
    expected.pop_back();
    const std::string literal = SceneLiteral("<Scene><Coordinate point=' " + value + "'/></Scene>");
    EXPECT_EQ(literal, "public var scene:Object = {\n children:[\n  { _type_:'Coordinate',\n   point:[" + expected +
                           "]\n  }\n ]\n};\n");
}

}  // namespace
