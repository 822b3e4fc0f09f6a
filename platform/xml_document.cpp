#include "xml_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

bool IsXmlBlank(const xmlChar* text) {
    for (; text != nullptr && *text != 0; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
    }
    return true;
}

// Whitespace-only text between elements is formatting, not content.
xmlNodePtr SkipBlankText(xmlNodePtr node) {
    while (node != nullptr && node->type == XML_TEXT_NODE && IsXmlBlank(node->content)) node = node->next;
    return node;
}

std::string QualifiedName(const xmlNs* ns, const xmlChar* name) {
    std::string result;
    if (ns != nullptr && ns->prefix != nullptr) {
        result = reinterpret_cast<const char*>(ns->prefix);
        result += ':';
    }
    if (name != nullptr) result += reinterpret_cast<const char*>(name);
    return result;
}

std::string TrimmedMessage(const char* message) {
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

std::string XmlAttribute::Name() const { return m_attr ? QualifiedName(m_attr->ns, m_attr->name) : std::string(); }

std::string XmlAttribute::Value() const {
    if (!m_attr) return {};
    xmlChar* value = xmlNodeListGetString(m_attr->doc, m_attr->children, 1);
    std::string result = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return result;
}

XmlAttribute XmlAttribute::Next() const { return XmlAttribute(m_attr ? m_attr->next : nullptr); }

XmlNodeType XmlNode::Type() const {
    if (!m_node) return XmlNodeType::Other;
    switch (m_node->type) {
        case XML_ELEMENT_NODE: return XmlNodeType::Element;
        case XML_ATTRIBUTE_NODE: return XmlNodeType::Attribute;
        case XML_TEXT_NODE: return XmlNodeType::Text;
        case XML_CDATA_SECTION_NODE: return XmlNodeType::CData;
        case XML_ENTITY_REF_NODE: return XmlNodeType::EntityReference;
        case XML_PI_NODE: return XmlNodeType::ProcessingInstruction;
        case XML_COMMENT_NODE: return XmlNodeType::Comment;
        default: return XmlNodeType::Other;
    }
}

std::string XmlNode::Name() const { return m_node ? QualifiedName(m_node->ns, m_node->name) : std::string(); }

XmlNode XmlNode::FirstChild() const { return XmlNode(m_node ? SkipBlankText(m_node->children) : nullptr); }

XmlNode XmlNode::NextSibling() const { return XmlNode(m_node ? SkipBlankText(m_node->next) : nullptr); }

XmlAttribute XmlNode::FirstAttribute() const {
    return XmlAttribute(m_node && m_node->type == XML_ELEMENT_NODE ? m_node->properties : nullptr);
}

XmlAttribute XmlNode::FindAttribute(std::string_view name) const {
    for (XmlAttribute attr = FirstAttribute(); attr; attr = attr.Next()) {
        if (attr.Name() == name) return attr;
    }
    return {};
}

void XmlDocument::DocFree::operator()(_xmlDoc* doc) const { xmlFreeDoc(doc); }

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;

bool XmlDocument::Load(const std::string& path) {
    m_doc.reset();
    m_reason.clear();
    // Tell an unreadable file apart from a malformed one, as the parser's own
    // wording for I/O failures names neither the cause nor the file.
    if (FILE* probe = std::fopen(path.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        m_reason = std::strerror(errno);
        return false;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (ctxt == nullptr) {
        m_reason = "out of memory";
        return false;
    }
    const int options = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_DTDATTR | XML_PARSE_HUGE |
                        XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlCtxtReadFile(ctxt, path.c_str(), nullptr, options);
    if (doc == nullptr || !ctxt->wellFormed) {
        const xmlError* error = xmlCtxtGetLastError(ctxt);
        m_reason = error != nullptr ? TrimmedMessage(error->message) : "the document is not well-formed";
        if (error != nullptr && error->line > 0) m_reason += " (line " + std::to_string(error->line) + ")";
        xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        return false;
    }
    xmlFreeParserCtxt(ctxt);
    m_doc.reset(doc);
    return true;
}

XmlNode XmlDocument::DocumentElement() const { return XmlNode(m_doc ? xmlDocGetRootElement(m_doc.get()) : nullptr); }

}  // namespace platform
