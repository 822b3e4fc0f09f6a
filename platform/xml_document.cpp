/*
 * Loads an XML file into a libxml2 tree and gives access to its elements and attributes. Load
 * opens the file itself, parses it with the guard handlers installed, and keeps the tree only when
 * it is well-formed and the guard gives no reason against it; otherwise the cause goes into
 * m_reason. XmlNode and XmlAttribute point into that tree, so they must not be used once the
 * document is destroyed or loaded again.
 */
#include "xml_document.h"

#include "xml_parse_guard.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>

namespace platform {
namespace {

// Null and empty text count as blank too.
bool IsXmlBlank(const xmlChar* text) {
    for (; text != nullptr && *text != 0; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
    }
    return true;
}

// Whitespace-only text between elements is formatting, not content.
xmlNodePtr SkipBlankText(xmlNodePtr node) {
    while (node != nullptr && node->type == XML_TEXT_NODE && IsXmlBlank(node->content)) node = node->next;
    // Only plain text nodes are passed over; a CDATA section is kept even when it is blank.
    return node;
}

std::string QualifiedName(const xmlChar* prefix, const xmlChar* name) {
    std::string result;
    if (prefix != nullptr) {
        result = reinterpret_cast<const char*>(prefix);
        result += ':';
    }
    if (name != nullptr) result += reinterpret_cast<const char*>(name);
    return result;
}

// libxml2 ends its messages with a newline, which would split the text from the line number Load
// appends.
std::string TrimmedMessage(const char* message) {
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Nothing outside the document is ever read: no DTD, no external entity,
// whatever the document names. The document itself comes through its own
// reader, not through this loader.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

int ReadFromFile(void* context, char* buffer, int length) {
    std::FILE* file = static_cast<std::FILE*>(context);
    const std::size_t count = std::fread(buffer, 1, static_cast<std::size_t>(length), file);
    // Returning 0 tells the parser that the input is over, so a read error with no bytes must give
    // -1 instead, or a cut-off file would look complete.
    return count == 0 && std::ferror(file) ? -1 : static_cast<int>(count);
}

// The file is closed by its owner, after the parse.
int KeepFileOpen(void*) { return 0; }

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string XmlAttribute::Name() const {
    if (m_attr != nullptr) return QualifiedName(m_attr->ns != nullptr ? m_attr->ns->prefix : nullptr, m_attr->name);
    // A declaration is named as it is written: "xmlns:p" for the prefix p, plain "xmlns" for the
    // default namespace.
    if (m_ns != nullptr) return QualifiedName(m_ns->prefix != nullptr ? BAD_CAST "xmlns" : nullptr,
                                              m_ns->prefix != nullptr ? m_ns->prefix : BAD_CAST "xmlns");
    return {};
}

// Without a namespace the view shows the tree's own characters; otherwise the name is built in
// `spare`, and the view lasts only until `spare` changes or goes.
std::string_view XmlAttribute::Name(std::string& spare) const {
    if (m_attr != nullptr && m_attr->ns == nullptr && m_attr->name != nullptr) {
        return reinterpret_cast<const char*>(m_attr->name);
    }
    spare = Name();
    return spare;
}

bool XmlAttribute::HasName(std::string_view name) const {
    if (m_attr != nullptr && m_attr->ns == nullptr && m_attr->name != nullptr) {
        return name == reinterpret_cast<const char*>(m_attr->name);
    }
    return Name() == name;
}

XmlText XmlAttribute::Value() const {
    if (m_ns != nullptr) return XmlText(std::string_view(reinterpret_cast<const char*>(m_ns->href)));
    if (m_attr == nullptr || m_attr->children == nullptr) return {};
    const xmlNode* text = m_attr->children;
    // A single text node is viewed in place without a copy, so the result depends on the tree
    // staying alive.
    if (text->next == nullptr && text->type == XML_TEXT_NODE && text->content != nullptr) {
        return XmlText(std::string_view(reinterpret_cast<const char*>(text->content)));
    }
    // Several nodes, such as text around an entity reference, are joined into one string with the
    // entities replaced; the XmlText then owns its text.
    xmlChar* value = xmlNodeListGetString(m_attr->doc, m_attr->children, 1);
    std::string owned = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return XmlText(std::move(owned));
}

XmlAttribute XmlAttribute::Next() const {
    // The last declaration leads on to the first ordinary attribute: <a xmlns:p="u" x="1"> gives
    // xmlns:p, then x. m_owner is carried along for this step, as an xmlNs has no link back to its
    // element.
    if (m_ns != nullptr) return XmlAttribute(m_owner, m_ns->next, m_ns->next != nullptr ? nullptr : m_owner->properties);
    return XmlAttribute(m_owner, nullptr, m_attr != nullptr ? m_attr->next : nullptr);
}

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

std::string XmlNode::Name() const {
    if (!m_node) return {};
    return QualifiedName(m_node->ns != nullptr ? m_node->ns->prefix : nullptr, m_node->name);
}

XmlNode XmlNode::FirstChild() const { return XmlNode(m_node ? SkipBlankText(m_node->children) : nullptr); }

XmlNode XmlNode::NextSibling() const { return XmlNode(m_node ? SkipBlankText(m_node->next) : nullptr); }

XmlAttribute XmlNode::FirstAttribute() const {
    if (!m_node || m_node->type != XML_ELEMENT_NODE) return {};
    if (m_node->nsDef != nullptr) return XmlAttribute(m_node, m_node->nsDef, nullptr);
    return XmlAttribute(m_node, nullptr, m_node->properties);
}

// Goes through the declarations as well, so "xmlns:p" can be looked up like any other name.
XmlAttribute XmlNode::FindAttribute(std::string_view name) const {
    for (XmlAttribute attr = FirstAttribute(); attr; attr = attr.Next()) {
        if (attr.HasName(name)) return attr;
    }
    return {};
}

void XmlDocument::DocFree::operator()(_xmlDoc* doc) const { xmlFreeDoc(doc); }

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;

bool XmlDocument::Load(const std::string& path) {
    // The former tree goes before anything can fail, so after a false return the document is
    // empty.
    m_doc.reset();
    m_reason.clear();
    // Tell an unreadable file apart from a malformed one, as the parser's own
    // wording for I/O failures names neither the cause nor the file.
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
    struct stat status {};
    if (!file || fstat(fileno(file.get()), &status) != 0) {
        // errno comes from whichever call failed, fopen or fstat, and must be read before another
        // call changes it.
        m_reason = std::strerror(errno);
        return false;
    }
    static std::once_flag loaderInstalled;
    // The loader is a setting of the whole process, so it also governs other libxml2 parsing in
    // it; installing it once is enough.
    std::call_once(loaderInstalled, [] { xmlSetExternalEntityLoader(RefuseExternalEntity); });

    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (ctxt == nullptr) {
        m_reason = "out of memory";
        return false;
    }
    // Attribute defaults would otherwise make libxml2 fetch the external DTD.
    ctxt->sax->externalSubset = nullptr;
    InstallGuardHandlers(*ctxt->sax);
    ParseGuard guard(ctxt, static_cast<std::uint64_t>(status.st_size > 0 ? status.st_size : 0));
    // NOENT puts an entity's text in place of its reference, and DTDATTR adds the defaults the DTD
    // declares. HUGE lifts libxml2's own hard limits; the depth of the tree is checked by the
    // guard below. NOERROR and NOWARNING keep messages off standard error, while the last error
    // can still be fetched for m_reason.
    const int options = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_DTDATTR | XML_PARSE_HUGE |
                        XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = nullptr;
    {
        GuardScope scope(guard);
        doc = xmlCtxtReadIO(ctxt, ReadFromFile, KeepFileOpen, file.get(), path.c_str(), nullptr, options);
    }
    if (doc != nullptr && ctxt->wellFormed) guard.CheckTreeDepth(xmlDocGetRootElement(doc));
    if (doc == nullptr || !ctxt->wellFormed || !guard.Reason().empty()) {
        // The error belongs to ctxt, so its text must be copied into m_reason before the context
        // is freed.
        const xmlError* error = xmlCtxtGetLastError(ctxt);
        // The guard's reason wins over the parser's message when there are both.
        if (!guard.Reason().empty()) {
            m_reason = guard.Reason();
        } else {
            m_reason = error != nullptr ? TrimmedMessage(error->message) : "the document is not well-formed";
            if (error != nullptr && error->line > 0) m_reason += " (line " + std::to_string(error->line) + ")";
        }
        xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        return false;
    }
    // Freeing the context leaves the tree alone; m_doc owns it from here on.
    xmlFreeParserCtxt(ctxt);
    m_doc.reset(doc);
    return true;
}

XmlNode XmlDocument::DocumentElement() const { return XmlNode(m_doc ? xmlDocGetRootElement(m_doc.get()) : nullptr); }

}  // namespace platform
