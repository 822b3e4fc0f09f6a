#include "platform/xml_document.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using platform::XmlDocument;
using platform::XmlNode;
using platform::XmlNodeType;

class XmlReader : public ::testing::Test {
protected:
    bool Load(std::string_view xml) {
        testing_support::WriteFile(dir / "doc.xml", xml);
        return doc.Load(dir / "doc.xml");
    }

    // "name=value" for every entry of the element's attribute map, in order;
    // the name read in place is the name made.
    static std::vector<std::string> Attributes(const XmlNode& element) {
        std::vector<std::string> entries;
        std::string spare;
        for (auto attr = element.FirstAttribute(); attr; attr = attr.Next()) {
            EXPECT_EQ(attr.Name(spare), attr.Name());
            entries.push_back(attr.Name() + "=" + std::string(attr.Value().View()));
        }
        return entries;
    }

    // The root's children as type letters: E element, T text, C comment, P PI, D CDATA.
    std::string ChildKinds() const {
        std::string kinds;
        for (XmlNode child = doc.DocumentElement().FirstChild(); child; child = child.NextSibling()) {
            switch (child.Type()) {
                case XmlNodeType::Element: kinds += 'E'; break;
                case XmlNodeType::Text: kinds += 'T'; break;
                case XmlNodeType::Comment: kinds += 'C'; break;
                case XmlNodeType::ProcessingInstruction: kinds += 'P'; break;
                case XmlNodeType::CData: kinds += 'D'; break;
                default: kinds += '?';
            }
        }
        return kinds;
    }

    testing_support::TempDir dir;
    XmlDocument doc;
};

TEST_F(XmlReader, BlankTextIsNoSiblingOtherNodesAre) {
    ASSERT_TRUE(Load("<r>\n  <a/>\r\n\t<b/> x <!--c--> <?p?> <![CDATA[ ]]>\n</r>")) << doc.ErrorReason();
    EXPECT_EQ(ChildKinds(), "EETCPD");
}

TEST_F(XmlReader, InternalSubsetEntitiesAndDefaultsApply) {
    ASSERT_TRUE(Load("<!DOCTYPE r [\n"
                     "<!ENTITY who 'world'>\n<!ENTITY kid '<k n=\"&who;\"/>'>\n"
                     "<!ATTLIST r size CDATA '1 1 1' DEF CDATA #IMPLIED>\n]>\n"
                     "<r DEF='hello &who;' a='&#10;'>&kid;</r>"))
        << doc.ErrorReason();
    const XmlNode root = doc.DocumentElement();
    EXPECT_EQ(Attributes(root), (std::vector<std::string>{"DEF=hello world", "a=\n", "size=1 1 1"}));
    ASSERT_TRUE(root.FirstChild());
    EXPECT_EQ(root.FirstChild().Name(), "k");
    EXPECT_EQ(Attributes(root.FirstChild()), (std::vector<std::string>{"n=world"}));
}

TEST_F(XmlReader, NothingOutsideTheDocumentIsRead) {
    testing_support::WriteFile(dir / "ext.dtd", "<!ATTLIST r fromDtd CDATA 'yes'>");
    testing_support::WriteFile(dir / "secret.xml", "<leak/>");
    ASSERT_TRUE(Load("<!DOCTYPE r SYSTEM 'ext.dtd' [<!ENTITY ext SYSTEM 'secret.xml'>]>\n<r a='1'>&ext;</r>"))
        << doc.ErrorReason();
    EXPECT_EQ(Attributes(doc.DocumentElement()), (std::vector<std::string>{"a=1"}));
    EXPECT_EQ(ChildKinds().find('E'), std::string::npos);
}

TEST_F(XmlReader, NamespaceDeclarationsAreAttributesFirst) {
    ASSERT_TRUE(Load("<r a='1' xmlns='urn:d' xmlns:xsd='urn:x' xsd:loc='l'/>")) << doc.ErrorReason();
    EXPECT_EQ(Attributes(doc.DocumentElement()),
              (std::vector<std::string>{"xmlns=urn:d", "xmlns:xsd=urn:x", "a=1", "xsd:loc=l"}));
    EXPECT_EQ(doc.DocumentElement().FindAttribute("xsd:loc").Value(), "l");
    EXPECT_FALSE(doc.DocumentElement().FindAttribute("loc"));
}

TEST_F(XmlReader, FailuresGiveAReason) {
    EXPECT_FALSE(Load("<r><a></r>"));
    EXPECT_NE(doc.ErrorReason(), "");
    EXPECT_FALSE(doc.DocumentElement());
    EXPECT_FALSE(doc.Load(dir / "missing.xml"));
    EXPECT_EQ(doc.ErrorReason(), "No such file or directory");
}

// Entities l0 to l<levels>, each ten of the one before; declared in the
// reverse order, the size of a level is not known when it is declared.
std::string Laughs(int levels, const std::string& use, bool reversed = false) {
    std::string declarations = "<!ENTITY l0 'lol'>\n";
    for (int i = 1; i <= levels; ++i) {
        std::string xml;
        xml += "<!ENTITY l" + std::to_string(i) + " '";
        for (int j = 0; j < 10; ++j) xml += "&l" + std::to_string(i - 1) + ";";
        xml += "'>\n";
        declarations = reversed ? xml + declarations : declarations + xml;
    }
    return "<!DOCTYPE r [\n" + declarations + "]>\n" + use;
}

TEST_F(XmlReader, EntityExpansionIsBounded) {
    std::string manyUses = "<r>";
    for (int i = 0; i < 100; ++i) manyUses += "<x>&l5;</x>";
    manyUses += "</r>";
    const struct {
        int levels;
        std::string use;
    } bombs[] = {{10, "<r>&l10;</r>"}, {10, "<r a='&l10;'/>"}, {5, manyUses}};
    for (const bool reversed : {false, true}) {
        for (const auto& bomb : bombs) {
            EXPECT_FALSE(Load(Laughs(bomb.levels, bomb.use, reversed))) << bomb.use;
            EXPECT_NE(doc.ErrorReason().find("Entity expansion exceeds the limit"), std::string::npos)
                << bomb.use << ": " << doc.ErrorReason();
        }
        EXPECT_TRUE(Load(Laughs(5, "<r a='&l4;'><x>&l5;</x><x>&l5;</x></r>", reversed))) << doc.ErrorReason();
    }
    EXPECT_FALSE(Load("<!DOCTYPE r [<!ENTITY a '&b;'><!ENTITY b '&a;'>]><r>&a;</r>"));
}

std::string Nested(std::size_t depth) {
    std::string xml;
    for (std::size_t i = 0; i < depth; ++i) xml += "<a>";
    for (std::size_t i = 0; i < depth; ++i) xml += "</a>";
    return xml;
}

TEST_F(XmlReader, DepthIsBounded) {
    EXPECT_TRUE(Load(Nested(XmlDocument::kMaxDepth))) << doc.ErrorReason();
    EXPECT_FALSE(Load(Nested(XmlDocument::kMaxDepth + 1)));
    EXPECT_NE(doc.ErrorReason().find("Excessive depth"), std::string::npos) << doc.ErrorReason();
    EXPECT_FALSE(Load(Nested(1'000'000)));
}

// An entity's content is parsed where it is first used and copied where it
// is used again, deeper down.
TEST_F(XmlReader, DepthIsBoundedThroughEntities) {
    const std::size_t half = XmlDocument::kMaxDepth / 2 + 1;
    const std::string entity = "<!DOCTYPE a [<!ENTITY deep '" + Nested(half) + "'>]>";
    std::string xml = entity + "<a>&deep;";
    for (std::size_t i = 0; i < half; ++i) xml += "<b>";
    xml += "&deep;";
    for (std::size_t i = 0; i < half; ++i) xml += "</b>";
    EXPECT_FALSE(Load(xml + "</a>"));
    EXPECT_NE(doc.ErrorReason().find("Excessive depth"), std::string::npos) << doc.ErrorReason();
    EXPECT_TRUE(Load(entity + "<a>&deep;<b>&deep;</b></a>")) << doc.ErrorReason();
}

TEST_F(XmlReader, HugeAttributeIsReadInPlace) {
    const std::string value(50u << 20, '7');
    ASSERT_TRUE(Load("<r v='" + value + "'/>")) << doc.ErrorReason();
    const platform::XmlText text = doc.DocumentElement().FindAttribute("v").Value();
    EXPECT_EQ(text.View().size(), value.size());
    EXPECT_EQ(text, value);
}

#if !defined(__SANITIZE_ADDRESS__)
// Loads the file with little address space left and exits 0 when the load
// failed with a reason of its own.
[[noreturn]] void LoadWithScarceMemory(const std::string& path) {
    std::ifstream status("/proc/self/statm");
    std::size_t pages = 0;
    status >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages) * 4096 + (128u << 20);
    const rlimit bound{limit, limit};
    setrlimit(RLIMIT_AS, &bound);
    XmlDocument bounded;
    const bool loaded = bounded.Load(path);
    std::_Exit(!loaded && bounded.ErrorReason().starts_with("The document is too large to load") ? 0 : 1);
}
#endif

// A text the parser cannot hold makes it give up with a memory error that it
// prints itself and does not always count as a failure: the load must fail
// with a reason of its own, and nothing may reach standard error.
TEST_F(XmlReader, TextBeyondTheParsersMemoryFailsQuietly) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit leaves";
#else
    testing_support::WriteFile(dir / "doc.xml", "<r>" + std::string(256u << 20, ' ') + "x</r>");
    EXPECT_EXIT(LoadWithScarceMemory(dir / "doc.xml"), ::testing::ExitedWithCode(0), "^$");
#endif
}

}  // namespace
