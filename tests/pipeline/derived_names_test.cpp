#include "converter/pipeline/class_name.h"
#include "converter/pipeline/derived_names.h"
#include "converter/pipeline/scene_element.h"
#include "converter/pipeline/split_path.h"
#include "converter/pipeline/xml_parser.h"
#include "converter/translation/compiler_library_names.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

struct NamesCase {
    std::string input;
    std::string asPath;
    std::string className;
};

TEST(DerivedNames, CutByPositionClassMadeLegal) {
    const std::vector<NamesCase> cases = {
        {"C:\\scenes\\box.x3d", "C:\\scenes\\box.as", "C__scenes_box"},  // a backslash is no separator here
        {"C:/scenes/sub/box.x3d", "C:/scenes/sub/box.as", "box"},
        {"/home/u/scenes\\odd/x.x3d", "/home/u/scenes\\odd/x.as", "x"},
        {"a.x3d", "a.as", "a"},
        {"abcd", "", ""},
        {"", "", ""},
        {"/box.x3d", "/box.as", "box"},
        {"my box.x3d", "my box.as", "my_box"},
        {"/a/bc.x3dv", "/a/bc.xas", "bc_"},
        {"/a/.x3d", "/a/.as", "_"},
        {"/a/Box.X3D", "/a/Box.as", "Box"},
        {"/a/scene.xml", "/a/scene.as", "scene"},
        // Compressed scenes lose their whole ending, in any letter case.
        {"/a/packed.x3dz", "/a/packed.as", "packed"},
        {"/a/PACKED.X3DZ", "/a/PACKED.as", "PACKED"},
        {"/a/zipped.x3d.gz", "/a/zipped.as", "zipped"},
        {"/a/Zipped.X3D.Gz", "/a/Zipped.as", "Zipped"},
        {"/a/my-scene.x3dz", "/a/my-scene.as", "my_scene"},
        {".x3dz", ".as", "_"},
        {"/a/x.gz", "/a/xas", "_"},
        {"/a/tar.x3d.gz.x3d", "/a/tar.x3d.gz.as", "tar_x3d_gz"},
    };
    for (const auto& c : cases) {
        brasswing::CXmlParser job(c.input);
        EXPECT_EQ(job.AsPath(), c.asPath) << c.input;
        EXPECT_EQ(job.ClassName(), c.className) << c.input;
        EXPECT_EQ(job.InputPath(), c.input);
    }
}

TEST(LegalClassName, IdentifiersStayOthersAreMadeOne) {
    struct Case {
        std::string name, legal;
    };
    const std::vector<Case> cases = {
        {"box", "box"},
        {"_x$1", "_x$1"},
        {"$", "$"},
        {"Sky Ground Mountains", "Sky_Ground_Mountains"},
        {"my-scene", "my_scene"},
        {"3dbox", "_3dbox"},
        {"3d-box", "_3d_box"},
        {"+plus", "_plus"},
        {"-dash", "_dash"},
        {"a.b,c'd\"e", "a_b_c_d_e"},
        {"", "_"},
        {" ", "_"},
        // Reserved words, before and after the characters are replaced.
        {"class", "_class"},
        {"each", "_each"},
        {"static", "_static"},
        {"Classy", "Classy"},
        // Names the runtime defines at its top level; the class's own names compile as they are.
        {"Object", "_Object"},
        {"Math", "_Math"},
        {"trace", "_trace"},
        {"NaN", "_NaN"},
        // Names the compiler's library defines at its top level.
        {"Image", "_Image"},
        {"Audio", "_Audio"},
        {"console", "_console"},
        {"document", "_document"},
        {"Images", "Images"},
        {"Sprite", "Sprite"},
        {"scene", "scene"},
        {"classy", "classy"},
        // Unicode letters and marks stay; what may not stand in a name does not.
        {"Grüße", "Grüße"},
        {"Gru\u0308\u00dfe", "Gru\u0308\u00dfe"},
        {"箱", "箱"},
        {"日本語の箱", "日本語の箱"},
        {"Ωmega", "Ωmega"},
        {"\u0308x", "_\u0308x"},
        {"٣d", "_٣d"},
        {"a\u00a0b", "a_b"},
        {"a\u2014b", "a_b"},
        {"a\u00abb\u00bb", "a_b_"},
        {"\U0001F600", "_"},
        // Identifier characters the compiler does not take: other categories, and newer than Unicode 13.
        {"col\u00b7lecci\u00f3", "col_lecci\u00f3"},
        {"\u2118x", "_x"},
        {"a\u1369", "a_"},
        {"\u1885a", "_\u1885a"},
        {"a\u0870", "a_"},
        {"\U00011F04", "_"},
        {"a\u203fb\u2160", "a\u203fb\u2160"},
        {"x\U0001F600y", "x_y"},
        // Bytes that are not UTF-8 become one '_' each.
        {"a\xff" "b", "a_b"},
        {"\xc3", "_"},
        {"caf\xe9", "caf_"},
    };
    for (const auto& c : cases) EXPECT_EQ(brasswing::LegalClassName(c.name), c.legal) << c.name;
}

// The compiler drops a class named like one its library defines and still
// writes a SWF, so every such name must come out changed; the list set-up
// takes from the library must agree with the one the converter holds.
TEST(LegalClassName, NoNameTheCompilersLibraryDefinesStaysAsItIs) {
    std::ifstream list(COMPILER_LIBRARY_NAMES);
    ASSERT_TRUE(list) << COMPILER_LIBRARY_NAMES;
    int count = 0;
    for (std::string name; std::getline(list, name); ++count) {
        EXPECT_EQ(brasswing::LegalClassName(name), "_" + name);
    }
    EXPECT_EQ(count, static_cast<int>(std::size(brasswing::kCompilerLibraryNames)));
}

TEST(DerivedNames, LongPathsAreNotTruncated) {
    const std::string folder = "/" + std::string(600, 'f');
    const std::string name(300, 'n');
    brasswing::CXmlParser job(folder + "/" + name + ".x3d");
    EXPECT_EQ(job.AsPath(), folder + "/" + name + ".as");
    EXPECT_EQ(job.ClassName(), name);
}

TEST(SplitPath, OnlySlashesSeparate) {
    struct Case {
        std::string path, folder, file;
    };
    const std::vector<Case> cases = {
        {"C:\\scenes\\box.as", "", "C:\\scenes\\box.as"},
        {"C:/scenes/sub/box.as", "C:/scenes/sub", "box.as"},
        {"a/b\\c.as", "a", "b\\c.as"},
        {"a\\b/c.as", "a\\b", "c.as"},
        {"/box.as", "", "/box.as"},
        {"\\box.as", "", "\\box.as"},
        {"box.as", "", "box.as"},
        {"dir/", "dir", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        std::string folder = "stale", file = "stale";
        brasswing::SplitPath(c.path, folder, file);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(file, c.file) << c.path;
    }
}

TEST(FindSceneElement, DirectChildrenOnlyLastMatchWinsCaseSensitive) {
    struct Case {
        std::string xml;
        std::string expectedMark;  // value of the found Scene's "mark" attribute; empty: none found
    };
    const std::vector<Case> cases = {
        {"<X3D><head/><Scene mark='1'/></X3D>", "1"},
        {"<X3D><Scene mark='1'/><!-- c --><Scene mark='2'/>text</X3D>", "2"},
        {"<Scene mark='root'/>", ""},
        {"<X3D><scene mark='lower'/></X3D>", ""},
        {"<X3D><Group><Scene mark='deep'/></Group></X3D>", ""},
        {"<X3D><x:Scene xmlns:x='urn:x' mark='prefixed'/></X3D>", ""},
    };
    testing_support::TempDir dir;
    for (const auto& c : cases) {
        testing_support::WriteFile(dir / "doc.xml", c.xml);
        platform::XmlDocument doc;
        ASSERT_TRUE(doc.Load(dir / "doc.xml")) << c.xml;
        platform::XmlNode scene;
        const bool found = brasswing::FindSceneElement(doc.DocumentElement(), scene);
        EXPECT_EQ(found, !c.expectedMark.empty()) << c.xml;
        if (found) {
            EXPECT_EQ(scene.FindAttribute("mark").Value().View(), c.expectedMark) << c.xml;
        }
    }
}

}  // namespace
