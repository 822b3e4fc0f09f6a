#pragma once
// One scene file's conversion: X3D in, ActionScript source and SWF out.

#include "platform/xml_document.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace brasswing {

class GroupMap;

class CXmlParser {
public:
    explicit CXmlParser(std::string inputPath);
    virtual ~CXmlParser();
    CXmlParser(const CXmlParser&) = delete;
    CXmlParser& operator=(const CXmlParser&) = delete;

    // Runs every stage; failures are shown to the user, never returned.
    void Convert();

    bool LoadDocument();
    void WriteSceneFile();
    void WriteClassHeader();

    const std::string& ClassName() const { return m_className; }
    const std::string& InputPath() const { return m_inputPath; }
    const std::string& AsPath() const { return m_asPath; }

    // Scene translation, defined under converter/translation/.
    void WriteNode(platform::XmlNode node, bool last);
    void CountGroups(platform::XmlNode node, GroupMap& map);
    std::size_t CountAttributes(platform::XmlNode node);
    void WriteNodeHeader(const std::string& name, bool nothingFollows);
    void WriteAttributes(platform::XmlNode node, std::size_t groupCount, std::size_t attributeCount);
    void WriteGroups(platform::XmlNode node, const GroupMap& map);
    void PushIndent();
    void PopIndent();
    // The value is read in place: attribute values can be tens of megabytes.
    void WriteField(std::string_view name, bool last, std::string_view value);

private:
    friend class CXmlParserTestAccess;

    std::unique_ptr<platform::XmlDocument> m_doc;
    std::string m_indent;
    std::string m_className;
    std::string m_inputPath;
    std::string m_asPath;
    std::FILE* m_outFile = nullptr;
};

}  // namespace brasswing
