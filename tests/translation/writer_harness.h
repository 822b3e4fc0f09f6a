#pragma once
// Drives the scene writer of a conversion job into memory.

#include "converter/pipeline/xml_parser.h"
#include "platform/xml_document.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace brasswing {

class CXmlParserTestAccess {
public:
    static void SetOutput(CXmlParser& job, std::FILE* file) { job.m_outFile = file; }
    static std::string& Indent(CXmlParser& job) { return job.m_indent; }
};

}  // namespace brasswing

namespace translation_test {

// Everything `write` sends to the job's output file, starting at `indent`.
template <typename Write>
std::string Capture(Write write, const std::string& indent = "") {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    brasswing::CXmlParser job("unused.x3d");
    brasswing::CXmlParserTestAccess::SetOutput(job, file);
    brasswing::CXmlParserTestAccess::Indent(job) = indent;
    write(job);
    EXPECT_EQ(brasswing::CXmlParserTestAccess::Indent(job), indent) << "the indentation is restored";
    brasswing::CXmlParserTestAccess::SetOutput(job, nullptr);
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

inline std::string Field(std::string_view name, std::string_view value, bool last = false,
                         const std::string& indent = "") {
    return Capture([&](brasswing::CXmlParser& job) { job.WriteField(name, last, value); }, indent);
}

// A document parsed from text by the converter's own reader.
class ParsedXml {
public:
    explicit ParsedXml(std::string_view xml) {
        testing_support::WriteFile(m_dir / "scene.x3d", xml);
        m_loaded = m_doc.Load(m_dir / "scene.x3d");
    }
    bool Loaded() const { return m_loaded; }
    const platform::XmlDocument& Doc() const { return m_doc; }
    platform::XmlNode Root() const { return m_doc.DocumentElement(); }

private:
    testing_support::TempDir m_dir;
    platform::XmlDocument m_doc;
    bool m_loaded = false;
};

// The scene literal written for the document element of `xml`.
inline std::string SceneLiteral(std::string_view xml) {
    ParsedXml parsed(xml);
    EXPECT_TRUE(parsed.Loaded()) << parsed.Doc().ErrorReason();
    return Capture([&](brasswing::CXmlParser& job) { job.WriteNode(parsed.Root(), false); });
}

}  // namespace translation_test
