#include "xml_document.h"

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

std::string QualifiedName(const xmlChar* prefix, const xmlChar* name) {
    std::string result;
    if (prefix != nullptr) {
        result = reinterpret_cast<const char*>(prefix);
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

// XML_PARSE_HUGE, needed for attributes of tens of megabytes, also switches
// off libxml2's own guards against entity amplification and deep nesting, so
// the load keeps bounds of its own.
class ParseGuard {
public:
    ParseGuard(xmlParserCtxtPtr ctxt, std::uint64_t inputSize)
        : m_ctxt(ctxt), m_expansionBudget(kExpansionFloor + kExpansionRatio * inputSize) {}

    const std::string& Reason() const { return m_reason; }
    bool ExpandedEntities() const { return m_expanded > 0; }

    // Counts the fully expanded size of every entity the parser asks for, so
    // nested definitions ("billion laughs") fail before they are expanded.
    bool AdmitEntity(xmlEntityPtr entity) {
        if (entity == nullptr || entity->etype != XML_INTERNAL_GENERAL_ENTITY) return true;
        m_expanded = SaturatingAdd(m_expanded, ExpandedSize(entity, 0));
        if (m_expanded <= m_expansionBudget) return true;
        Trip("Entity expansion exceeds the limit of " + std::to_string(m_expansionBudget) + " bytes");
        return false;
    }

    // Sizes depend on what is declared so far: a reference to an entity
    // declared later counts as plain text until then.
    void ForgetSizes() { m_sizes.clear(); }

    bool EnterElement() {
        if (++m_depth <= XmlDocument::kMaxDepth) return true;
        TripOnDepth();
        return false;
    }

    // The parser copies the content of an entity used again without telling
    // the handlers, so a document with entities gets its depth checked once
    // more on the finished tree.
    bool CheckTreeDepth(xmlNodePtr root) {
        if (!ExpandedEntities() || TreeDepth(root) <= XmlDocument::kMaxDepth) return true;
        TripOnDepth();
        return false;
    }

    void LeaveElement() {
        if (m_depth > 0) --m_depth;
    }

private:
    static constexpr std::uint64_t kExpansionFloor = 16u << 20;
    static constexpr std::uint64_t kExpansionRatio = 8;
    static constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();
    // Nesting deeper than libxml2 itself follows with XML_PARSE_HUGE.
    static constexpr int kMaxEntityNesting = 1024;

    static std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) { return a > kUnbounded - b ? kUnbounded : a + b; }

    void TripOnDepth() {
        Trip("Excessive depth in document: more than " + std::to_string(XmlDocument::kMaxDepth) + " nested elements");
    }

    // Walks the tree without recursion: it may be deeper than the stack allows.
    static std::size_t TreeDepth(xmlNodePtr root) {
        std::size_t depth = 1;
        std::size_t deepest = 0;
        for (xmlNodePtr node = root; node != nullptr;) {
            if (node->type == XML_ELEMENT_NODE) deepest = std::max(deepest, depth);
            if (node->children != nullptr && node->type == XML_ELEMENT_NODE) {
                node = node->children;
                ++depth;
                continue;
            }
            while (node != nullptr && node != root && node->next == nullptr) {
                node = node->parent;
                --depth;
            }
            node = node == nullptr || node == root ? nullptr : node->next;
        }
        return deepest;
    }

    void Trip(std::string reason) {
        if (m_reason.empty()) m_reason = std::move(reason);
        xmlStopParser(m_ctxt);
    }

    // Entity values keep general entity references unexpanded; sum them up.
    // A reference cycle counts as unbounded.
    std::uint64_t ExpandedSize(xmlEntityPtr entity, int nesting) {
        if (auto known = m_sizes.find(entity); known != m_sizes.end()) return known->second;
        if (nesting > kMaxEntityNesting) return kUnbounded;
        m_sizes[entity] = kUnbounded;
        const char* text = reinterpret_cast<const char*>(entity->content);
        const std::size_t length = text != nullptr ? std::strlen(text) : 0;
        std::uint64_t size = 0;
        std::size_t i = 0;
        while (i < length) {
            const char* amp = static_cast<const char*>(std::memchr(text + i, '&', length - i));
            const std::size_t at = amp != nullptr ? static_cast<std::size_t>(amp - text) : length;
            size = SaturatingAdd(size, at - i);
            if (at == length) break;
            const char* semi = static_cast<const char*>(std::memchr(text + at, ';', length - at));
            const std::size_t end = semi != nullptr ? static_cast<std::size_t>(semi - text) : length;
            const std::string name(text + at + 1, end - at - 1);
            xmlEntityPtr inner = name.empty() || name[0] == '#' ? nullptr
                                                                : xmlGetDocEntity(m_ctxt->myDoc, BAD_CAST name.c_str());
            const bool expands = inner != nullptr && inner->etype == XML_INTERNAL_GENERAL_ENTITY;
            size = SaturatingAdd(size, expands ? ExpandedSize(inner, nesting + 1) : end - at + 1);
            i = end + 1;
        }
        m_sizes[entity] = size;
        return size;
    }

    xmlParserCtxtPtr m_ctxt;
    std::uint64_t m_expansionBudget;
    std::uint64_t m_expanded = 0;
    std::size_t m_depth = 0;
    std::unordered_map<xmlEntityPtr, std::uint64_t> m_sizes;
    std::string m_reason;
};

// libxml2 runs nested parser contexts for entity content with the same
// handlers, so the guard of the running load is found through the thread.
thread_local ParseGuard* t_guard = nullptr;

xmlEntityPtr GuardedGetEntity(void* ctx, const xmlChar* name) {
    xmlEntityPtr entity = xmlSAX2GetEntity(ctx, name);
    if (t_guard != nullptr && !t_guard->AdmitEntity(entity)) {
        xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
        return nullptr;
    }
    return entity;
}

void GuardedEntityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                       xmlChar* content) {
    if (t_guard != nullptr) t_guard->ForgetSizes();
    xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
}

void GuardedStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                         int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                         const xmlChar** attributes) {
    if (t_guard != nullptr && !t_guard->EnterElement()) {
        xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
        return;
    }
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                          attributes);
}

void GuardedEndElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
    if (t_guard != nullptr) t_guard->LeaveElement();
    xmlSAX2EndElementNs(ctx, localname, prefix, uri);
}

// Nothing outside the document is ever read: no DTD, no external entity,
// whatever the document names. The document itself comes through its own
// reader, not through this loader.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

int ReadFromFile(void* context, char* buffer, int length) {
    std::FILE* file = static_cast<std::FILE*>(context);
    const std::size_t count = std::fread(buffer, 1, static_cast<std::size_t>(length), file);
    return count == 0 && std::ferror(file) ? -1 : static_cast<int>(count);
}

// The file is closed by its owner, after the parse.
int KeepFileOpen(void*) { return 0; }

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

class GuardScope {
public:
    explicit GuardScope(ParseGuard& guard) { t_guard = &guard; }
    ~GuardScope() { t_guard = nullptr; }
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;
};

}  // namespace

std::string XmlAttribute::Name() const {
    if (m_attr != nullptr) return QualifiedName(m_attr->ns != nullptr ? m_attr->ns->prefix : nullptr, m_attr->name);
    if (m_ns != nullptr) return QualifiedName(m_ns->prefix != nullptr ? BAD_CAST "xmlns" : nullptr,
                                              m_ns->prefix != nullptr ? m_ns->prefix : BAD_CAST "xmlns");
    return {};
}

XmlText XmlAttribute::Value() const {
    if (m_ns != nullptr) return XmlText(std::string_view(reinterpret_cast<const char*>(m_ns->href)));
    if (m_attr == nullptr || m_attr->children == nullptr) return {};
    const xmlNode* text = m_attr->children;
    if (text->next == nullptr && text->type == XML_TEXT_NODE && text->content != nullptr) {
        return XmlText(std::string_view(reinterpret_cast<const char*>(text->content)));
    }
    xmlChar* value = xmlNodeListGetString(m_attr->doc, m_attr->children, 1);
    std::string owned = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return XmlText(std::move(owned));
}

XmlAttribute XmlAttribute::Next() const {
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
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
    struct stat status {};
    if (!file || fstat(fileno(file.get()), &status) != 0) {
        m_reason = std::strerror(errno);
        return false;
    }
    static std::once_flag loaderInstalled;
    std::call_once(loaderInstalled, [] { xmlSetExternalEntityLoader(RefuseExternalEntity); });

    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (ctxt == nullptr) {
        m_reason = "out of memory";
        return false;
    }
    // Attribute defaults would otherwise make libxml2 fetch the external DTD.
    ctxt->sax->externalSubset = nullptr;
    ctxt->sax->getEntity = GuardedGetEntity;
    ctxt->sax->entityDecl = GuardedEntityDecl;
    ctxt->sax->startElementNs = GuardedStartElement;
    ctxt->sax->endElementNs = GuardedEndElement;
    ParseGuard guard(ctxt, static_cast<std::uint64_t>(status.st_size > 0 ? status.st_size : 0));
    const int options = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_DTDATTR | XML_PARSE_HUGE |
                        XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = nullptr;
    {
        GuardScope scope(guard);
        doc = xmlCtxtReadIO(ctxt, ReadFromFile, KeepFileOpen, file.get(), path.c_str(), nullptr, options);
    }
    if (doc != nullptr && ctxt->wellFormed) guard.CheckTreeDepth(xmlDocGetRootElement(doc));
    if (doc == nullptr || !ctxt->wellFormed || !guard.Reason().empty()) {
        const xmlError* error = xmlCtxtGetLastError(ctxt);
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
    xmlFreeParserCtxt(ctxt);
    m_doc.reset(doc);
    return true;
}

XmlNode XmlDocument::DocumentElement() const { return XmlNode(m_doc ? xmlDocGetRootElement(m_doc.get()) : nullptr); }

}  // namespace platform
