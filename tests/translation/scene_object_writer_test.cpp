/*
 * Feeds small XML documents through the converter's reader and compares the ActionScript object
 * literal that WriteNode produces for the root element. SceneLiteral does the whole round trip: it
 * writes the text to a temporary file, loads it, and captures what the job prints for the root.
 * The expected strings are exact, so spaces, commas and line ends are part of what is checked. The
 * array test compares fragments instead, because the comma after an array's last child is all it
 * is about.
 */
#include "tests/translation/writer_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using translation_test::SceneLiteral;

// Shows the main rules at once. Each nested element moves two spaces in: Transform stands at 2,
// Shape at 4, Appearance at 6 and Material at 8. An element without containerField goes into its
// parent's children array, even when it is alone there. Material names its own key, so it is
// written under material: without brackets, and containerField itself is not repeated as an
// attribute.
TEST(WriteNode, WorkedExampleByteForByte) {
    const char* xml = R"(<Scene>
  <Transform DEF='Box1' translation='0 1 0'>
    <Shape>
      <Appearance>
        <Material containerField='material' diffuseColor='1 0 0'/>
      </Appearance>
      <Box size='2 2 2'/>
    </Shape>
  </Transform>
</Scene>)";
    // Numeric lists become arrays, '0 1 0' giving [0,1,0], while the text Box1 is quoted. The line
    // breaks between the elements leave no trace in the output.
    EXPECT_EQ(SceneLiteral(xml),
              "public var scene:Object = {\n"
              " children:[\n"
              "  { _type_:'Transform',\n"
              "   DEF:'Box1',\n"
              "   translation:[0,1,0],\n"
              "   children:[\n"
              "    { _type_:'Shape',\n"
              "     children:[\n"
              "      { _type_:'Appearance',\n"
              "       material:\n"
              "        { _type_:'Material',\n"
              "         diffuseColor:[1,0,0]\n"
              "        }\n"
              "      },\n"
              "      { _type_:'Box',\n"
              "       size:[2,2,2]\n"
              "      }\n"
              "     ]\n"
              "    }\n"
              "   ]\n"
              "  }\n"
              " ]\n"
              "};\n");
}

// One row of the table below.
struct SceneCase {
    // Printed when the row fails, since all rows share one EXPECT_EQ and its expression would not
    // tell which one it was.
    const char* what;
    // A complete document; its root element is what gets written.
    const char* xml;
    // The whole expected output, including the final line end.
    const char* literal;
};

// Pins one rule per row. An empty attribute is dropped, but one of blanks is kept, so size=''
// writes nothing and size='  ' writes size:[]. Children are grouped by containerField in order of
// first appearance: A in z, B in a, C in z gives z:[A, C] and then a: B, where z needs brackets
// because it holds two. The keys children, skin and skeleton get brackets even for one child. An
// excluded key takes its descendants with it, as the B inside the normal group shows.
TEST(WriteNode, EdgeCases) {
    // In the skin row, A closes with a comma although it ends its array, because its sibling B
    // follows in the document, if in another group. The writer looks at siblings in the XML, not
    // at members of the group.
    const SceneCase cases[] = {
        {"empty scene", "<Scene/>", "public var scene:Object = {\n};\n"},
        {"scene attributes only", "<Scene a='1'/>", "public var scene:Object = {\n a:1\n};\n"},
        {"nothing kept opens without a comma", "<Scene><Box size='' color='1 0 0'/></Scene>",
         "public var scene:Object = {\n children:[\n  { _type_:'Box'\n  }\n ]\n};\n"},
        {"blank value is written", "<Scene><Box size='  '/></Scene>",
         "public var scene:Object = {\n children:[\n  { _type_:'Box',\n   size:[]\n  }\n ]\n};\n"},
        {"Normal and Color keep no attributes", "<Scene><Normal vector='0 1 0'/><Color DEF='c'><X/></Color></Scene>",
         "public var scene:Object = {\n children:[\n  { _type_:'Normal'\n  },\n"
         "  { _type_:'Color',\n   children:[\n    { _type_:'X'\n    }\n   ]\n  }\n ]\n};\n"},
        {"excluded attributes",
         "<Scene><F DEF='d' USE='u' containerField='' color='1' colorIndex='1' normalIndex='1' normal='1'"
         " ormalA='1' colorPerVertex='false'/></Scene>",
         "public var scene:Object = {\n children:[\n  { _type_:'F',\n   DEF:'d',\n   USE:'u',\n"
         "   ormalA:1,\n   colorPerVertex:false\n  }\n ]\n};\n"},
        {"excluded keys drop whole subtrees",
         "<Scene><A containerField='normal'><B/></A><A containerField='color'/><A containerField='colorIndex'/>"
         "<A containerField='containerField'/><A containerField='texNormals'/></Scene>",
         "public var scene:Object = {\n};\n"},
        {"group order is first appearance; arrays in document order",
         "<Scene><A containerField='z'/><B containerField='a'/><C containerField='z'/></Scene>",
         "public var scene:Object = {\n z:[\n  { _type_:'A'\n  },\n  { _type_:'C'\n  }\n ],\n"
         " a:\n  { _type_:'B'\n  }\n};\n"},
        {"single group closes its child with a comma unless it is the last group",
         "<Scene><A containerField='p'/><B containerField='q'/></Scene>",
         "public var scene:Object = {\n p:\n  { _type_:'A'\n  },\n q:\n  { _type_:'B'\n  }\n};\n"},
        {"skin and skeleton are arrays of one; a sibling in another group keeps the comma",
         "<Scene><A containerField='skin'/><B containerField='skeleton'/></Scene>",
         "public var scene:Object = {\n skin:[\n  { _type_:'A'\n  },\n ],\n"
         " skeleton:[\n  { _type_:'B'\n  }\n ]\n};\n"},
        {"attributes before groups keep their comma", "<Scene><T a='1' b='x'><S/></T></Scene>",
         "public var scene:Object = {\n children:[\n  { _type_:'T',\n   a:1,\n   b:'x',\n"
         "   children:[\n    { _type_:'S'\n    }\n   ]\n  }\n ]\n};\n"},
        {"keys that are no identifiers are quoted",
         "<Scene><A containerField='class'/><B containerField='my-key'/><C containerField=\"it's\"/></Scene>",
         "public var scene:Object = {\n 'class':\n  { _type_:'A'\n  },\n 'my-key':\n  { _type_:'B'\n  },\n"
         " 'it\\'s':\n  { _type_:'C'\n  }\n};\n"},
        {"a key's Unicode line end is escaped", "<Scene><A containerField='a&#x2028;b&#x85;'/></Scene>",
         "public var scene:Object = {\n 'a\\u2028b\\u0085':\n  { _type_:'A'\n  }\n};\n"},
        {"nested Scene gets the scene line", "<Scene><Scene/></Scene>",
         "public var scene:Object = {\n children:[\n  public var scene:Object = {\n  }\n ]\n};\n"},
    };
    // EXPECT_EQ carries on after a mismatch, so one run reports every failing row.
    for (const SceneCase& c : cases) EXPECT_EQ(SceneLiteral(c.xml), c.literal) << c.what;
}

// The last child of an array closes without a comma only when no sibling
// node of any kind follows it; formatting white space does not count.
TEST(WriteNode, ArrayLastLooksAtEverySiblingButBlankText) {
    // Puts the tail directly after the second A, the last member of the children group. The B
    // between the two gives a second group, x, so the closing bracket of children is followed by a
    // comma in each case.
    const auto literal = [](const char* tail) {
        return SceneLiteral(std::string("<Scene><A/><B containerField='x'/><A/>") + tail + "</Scene>");
    };
    // The two fragments differ just in the comma after the brace. Both run on to the closing
    // bracket, so the first A cannot match: another object follows it, not the bracket.
    const std::string closedByLast = "  { _type_:'A'\n  }\n ],\n";
    const std::string closedByComma = "  { _type_:'A'\n  },\n ],\n";
    EXPECT_NE(literal(" \n\t ").find(closedByLast), std::string::npos);
    EXPECT_NE(literal("<!-- c -->").find(closedByComma), std::string::npos);
    EXPECT_NE(literal("<?pi x?>").find(closedByComma), std::string::npos);
    // A CDATA section counts even when it holds a single space, unlike blank text.
    EXPECT_NE(literal("<![CDATA[ ]]>").find(closedByComma), std::string::npos);
    EXPECT_NE(literal(" text ").find(closedByComma), std::string::npos);
    // This sibling belongs to group y, not to children, and still brings the comma.
    EXPECT_NE(literal("<B containerField='y'/>").find(closedByComma), std::string::npos);
}

// A null node must leave the output empty, without even an opening brace; Capture also checks that
// the indentation is unchanged.
TEST(WriteNode, NullNodeWritesNothing) {
    EXPECT_EQ(translation_test::Capture([](brasswing::CXmlParser& job) { job.WriteNode({}, false); }), "");
}

}  // namespace
