#pragma once
// A read-only view of an XML document, standing in for the DOM the converter
// walks. Whitespace-only text between elements is not visible as a sibling.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct _xmlDoc;
struct _xmlNode;
struct _xmlAttr;
struct _xmlNs;

namespace platform {

enum class XmlNodeType {
    Element = 1,
    Attribute = 2,
    Text = 3,
    CData = 4,
    EntityReference = 5,
    ProcessingInstruction = 7,
    Comment = 8,
    Other = 0,
};

// Text read from the document: a view into the document's own storage when
// it is held in one piece (the usual case), an owned copy otherwise. Values
// can be tens of megabytes, so they are not copied without need.
class XmlText {
public:
    XmlText() = default;
    explicit XmlText(std::string_view view) : m_view(view) {}
    explicit XmlText(std::string owned) : m_owned(std::move(owned)), m_isOwned(true) {}

    std::string_view View() const { return m_isOwned ? std::string_view(m_owned) : m_view; }
    friend bool operator==(const XmlText& text, std::string_view other) { return text.View() == other; }

private:
    std::string m_owned;
    std::string_view m_view;
    bool m_isOwned = false;
};

// One entry of an element's attribute map. As in the DOM the converter was
// written against, namespace declarations are entries too ("xmlns",
// "xmlns:prefix"); they come before the other attributes.
class XmlAttribute {
public:
    XmlAttribute() = default;

    explicit operator bool() const { return m_attr != nullptr || m_ns != nullptr; }
    // Qualified name, "prefix:local" when the attribute has a namespace prefix.
    std::string Name() const;
    // Name(), made in `spare` only for an attribute with a prefix: otherwise a
    // view of the document's own storage.
    std::string_view Name(std::string& spare) const;
    // Name() == name, without making the name for an attribute with no prefix.
    bool HasName(std::string_view name) const;
    // Valid while the document lives.
    XmlText Value() const;
    XmlAttribute Next() const;

private:
    friend class XmlNode;
    XmlAttribute(const _xmlNode* owner, _xmlNs* ns, _xmlAttr* attr) : m_owner(owner), m_ns(ns), m_attr(attr) {}

    const _xmlNode* m_owner = nullptr;
    _xmlNs* m_ns = nullptr;
    _xmlAttr* m_attr = nullptr;
};

class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : m_node(node) {}

    explicit operator bool() const { return m_node != nullptr; }
    XmlNodeType Type() const;
    // Qualified name, "prefix:local" when the element has a namespace prefix.
    std::string Name() const;
    XmlNode FirstChild() const;
    XmlNode NextSibling() const;
    XmlAttribute FirstAttribute() const;
    XmlAttribute FindAttribute(std::string_view name) const;

private:
    _xmlNode* m_node = nullptr;
};

class XmlDocument {
public:
    // Elements nested deeper than this make the load fail: the converter's
    // writer descends one call level per element.
    static constexpr std::size_t kMaxDepth = 2048;

    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Loads the file without network access and without external DTDs or
    // entities. Entities of the internal DTD subset are expanded (within a
    // bound on the expanded size) and its attribute defaults are added. On
    // failure the document is empty and ErrorReason() tells why.
    bool Load(const std::string& path);
    const std::string& ErrorReason() const { return m_reason; }
    XmlNode DocumentElement() const;

private:
    struct DocFree {
        void operator()(_xmlDoc* doc) const;
    };
    std::unique_ptr<_xmlDoc, DocFree> m_doc;
    std::string m_reason;
};

}  // namespace platform
