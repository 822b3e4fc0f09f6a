#include "converter/pipeline/scene_element.h"
#include "converter/pipeline/split_path.h"
#include "converter/pipeline/xml_parser.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

struct NamesCase {
    std::string input;
    std::string asPath;
    std::string className;
};

TEST(DerivedNames, CutByPosition) {
    const std::vector<NamesCase> cases = {
        {"C:\\scenes\\box.x3d", "C:\\scenes\\box.as", "box"},
        {"C:/scenes/sub/box.x3d", "C:/scenes/sub/box.as", "box"},
        {"/home/u/scenes\\odd/x.x3d", "/home/u/scenes\\odd/x.as", "x"},
        {"a.x3d", "a.as", "a"},
        {"abcd", "", ""},
        {"", "", ""},
        {"/box.x3d", "/box.as", "/box"},
        {"my box.x3d", "my box.as", "my box"},
        {"scene.x3d.gz", "scene.x3das", "scene.x3"},
        {"/a/bc.x3dv", "/a/bc.xas", "bc."},
        {"/a/.x3d", "/a/.as", ""},
    };
    for (const auto& c : cases) {
        brasswing::CXmlParser job(c.input);
        EXPECT_EQ(job.AsPath(), c.asPath) << c.input;
        EXPECT_EQ(job.ClassName(), c.className) << c.input;
        EXPECT_EQ(job.InputPath(), c.input);
    }
}

TEST(DerivedNames, LongPathsAreNotTruncated) {
    const std::string folder = "/" + std::string(600, 'f');
    const std::string name(300, 'n');
    brasswing::CXmlParser job(folder + "/" + name + ".x3d");
    EXPECT_EQ(job.AsPath(), folder + "/" + name + ".as");
    EXPECT_EQ(job.ClassName(), name);
}

TEST(SplitPath, LastSeparatorOfEitherKindDecides) {
    struct Case {
        std::string path, folder, file;
    };
    const std::vector<Case> cases = {
        {"C:\\scenes\\box.as", "C:\\scenes", "box.as"},
        {"C:/scenes/sub/box.as", "C:/scenes/sub", "box.as"},
        {"a/b\\c.as", "a/b", "c.as"},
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
