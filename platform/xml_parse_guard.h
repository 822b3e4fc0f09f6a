#pragma once
// The bounds a load keeps of its own: XML_PARSE_HUGE, needed for attributes
// of tens of megabytes, also switches off libxml2's guards against entity
// amplification and deep nesting.

#include "xml_document.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

namespace platform {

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

    // The parser gives up on a text over its size limits or on a failed
    // allocation with a memory error that it does not always count as a
    // failed parse.
    void NoteError(const xmlError& error) {
        if (error.code != XML_ERR_NO_MEMORY) return;
        std::string detail = error.message != nullptr ? error.message : "";
        while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) detail.pop_back();
        Trip("The document is too large to load" + (detail.empty() ? "" : " (" + detail + ")"));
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


// Routes the parser's entity and element events through the guard of the
// running load (see GuardScope).
void InstallGuardHandlers(xmlSAXHandler& sax);

// Makes the guard the running load's guard on this thread for its lifetime.
// Messages libxml2 has no parser context for are dropped meanwhile: they
// would reach standard error raw, and a failed load says why on its own.
class GuardScope {
public:
    explicit GuardScope(ParseGuard& guard);
    ~GuardScope();
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;

private:
    xmlGenericErrorFunc m_genericError;
    void* m_genericErrorContext;
};


}  // namespace platform
