/*
 * Writes an XML element tree as a nested ActionScript object literal. WriteNode counts the child
 * groups and writable attributes first, since the header and the fields must know whether anything
 * follows them, then writes header, attributes and groups; WriteGroups calls back into WriteNode
 * for the children, so the recursion follows the depth of the tree. The shared m_indent holds one
 * space per open level, and pushes and pops must balance because an empty indent marks the
 * outermost object.
 */
#include "converter/pipeline/xml_parser.h"
#include "converter/translation/as3_literal.h"
#include "converter/translation/dom_access.h"
#include "converter/translation/excluded_name.h"
#include "converter/translation/file_sink.h"
#include "converter/translation/group_map.h"

namespace brasswing {
namespace {

using platform::XmlAttribute;
using platform::XmlNode;
using platform::XmlNodeType;
using platform::XmlText;

// Elements whose attributes are never written.
bool IsAttributeFree(std::string_view name) { return name == "Normal" || name == "Color"; }

// Keys whose group is an array even for a single child.
bool IsArrayKey(std::string_view key) { return key == "children" || key == "skin" || key == "skeleton"; }

XmlText ChildKey(const XmlNode& child) {
    XmlText key = GetAttributeText(child, "containerField");
    return key.View().empty() ? XmlText(std::string_view("children")) : key;
}

// Counting and writing both go through this test; if they differed, the comma after the last field
// would be wrong.
bool IsWrittenAttribute(const XmlAttribute& attribute, std::string_view name, XmlText& value) {
    return !IsExcludedName(name) && GetAttributeValueText(attribute, value);
}

}  // namespace

void CXmlParser::WriteNode(XmlNode node, bool last) {
    if (!node) return;
    const std::string name = GetNodeNameText(node);
    GroupMap map;
    CountGroups(node, map);
    const std::size_t groupCount = map.Size();
    const std::size_t attributeCount = CountAttributes(node);
    const bool attributeFree = IsAttributeFree(name);
    // The type line takes no comma when neither a group nor an attribute will follow; attributes
    // of an attribute-free element do not count.
    WriteNodeHeader(name, groupCount == 0 && (attributeCount == 0 || attributeFree));
    if (!attributeFree) WriteAttributes(node, groupCount, attributeCount);
    WriteGroups(node, map);
    PopIndent();
    FileSink out(m_outFile);
    out.Put(m_indent);
    out.Put('}');
    // Back at zero indentation this is the outermost object, which ends the variable declaration
    // with a semicolon whatever the last flag says.
    out.Put(m_indent.empty() ? ";" : last ? "" : ",");
    out.Put('\n');
}

void CXmlParser::CountGroups(XmlNode node, GroupMap& map) {
    for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
        if (child.Type() != XmlNodeType::Element) continue;
        const XmlText key = ChildKey(child);
        // A child with an excluded key enters no group, so its whole subtree goes unwritten and it
        // does not count towards groupCount.
        if (!IsExcludedName(key.View())) map.Add(key.View());
    }
}

std::size_t CXmlParser::CountAttributes(XmlNode node) {
    std::size_t count = 0;
    XmlText value;
    std::string spare;
    for (XmlAttribute attribute = node.FirstAttribute(); attribute; attribute = attribute.Next()) {
        if (IsWrittenAttribute(attribute, GetNodeNameText(attribute, spare), value)) ++count;
    }
    return count;
}

void CXmlParser::WriteNodeHeader(const std::string& name, bool nothingFollows) {
    FileSink out(m_outFile);
    out.Put(m_indent);
    if (name == "Scene") {
        out.Put("public var scene:Object = {\n");
    } else {
        out.Put("{ _type_:'");
        out.Put(name);
        out.Put('\'');
        out.Put(nothingFollows ? "" : ",");
        out.Put('\n');
    }
    PushIndent();
}

void CXmlParser::WriteAttributes(XmlNode node, std::size_t groupCount, std::size_t attributeCount) {
    std::size_t written = 0;
    XmlText value;
    std::string spare;
    for (XmlAttribute attribute = node.FirstAttribute(); attribute; attribute = attribute.Next()) {
        const std::string_view name = GetNodeNameText(attribute, spare);
        if (!IsWrittenAttribute(attribute, name, value)) continue;
        // With three writable attributes and no groups, the third sees written at 2, and 2 + 1 ==
        // 3 drops its comma; any group would keep it.
        WriteField(name, written + 1 == attributeCount && groupCount == 0, value.View());
        ++written;
    }
}

void CXmlParser::WriteGroups(XmlNode node, const GroupMap& map) {
    const auto& entries = map.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const GroupMap::Entry& entry = entries[i];
        const bool lastEntry = i + 1 == entries.size();
        const bool array = entry.count > 1 || IsArrayKey(entry.key);
        FileSink out(m_outFile);
        out.Put(m_indent);
        PutPropertyName(out, entry.key);
        out.Put(array ? ":[\n" : ":\n");
        PushIndent();
        // Rescans the children for each group, which keeps document order within it: keys a, b, a
        // give an array a of the first and third, then b as a single object.
        for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
            if (child.Type() != XmlNodeType::Element || ChildKey(child).View() != entry.key) continue;
            WriteNode(child, array ? !child.NextSibling() : lastEntry);
        }
        PopIndent();
        if (array) {
            out.Put(m_indent);
            out.Put(']');
            out.Put(lastEntry ? "" : ",");
            out.Put('\n');
        }
    }
}

void CXmlParser::PushIndent() { m_indent.push_back(' '); }

void CXmlParser::PopIndent() {
    if (!m_indent.empty()) m_indent.pop_back();
}

}  // namespace brasswing
