/*
 * Wraps attribute lookups so that the scene writer can treat a missing attribute as an empty text.
 */
#include "converter/translation/dom_access.h"

namespace brasswing {

std::string_view GetNodeNameText(platform::XmlAttribute attribute, std::string& spare) {
    return attribute.Name(spare);
}

platform::XmlAttribute FindAttribute(const platform::XmlNode& element, std::string_view name) {
    return element.FindAttribute(name);
}

bool GetAttributeValueText(const platform::XmlAttribute& attribute, platform::XmlText& text) {
    // Assigning an empty text for a null attribute keeps a previous value in `text` from surviving
    // the call.
    text = attribute ? attribute.Value() : platform::XmlText();
    return !text.View().empty();
}

platform::XmlText GetAttributeText(const platform::XmlNode& element, std::string_view name) {
    platform::XmlText text;
    // The result isn't needed: missing and empty attributes both give an empty text.
    GetAttributeValueText(FindAttribute(element, name), text);
    return text;
}

}  // namespace brasswing
