#pragma once
// The few questions the scene writer asks of the document.

#include "converter/pipeline/scene_element.h"
#include "platform/xml_document.h"

#include <string>
#include <string_view>

namespace brasswing {

// An attribute's qualified name; elements are named by the overload beside
// the scene lookup.
// `spare` holds it when the document holds it in no one piece.
std::string_view GetNodeNameText(platform::XmlAttribute attribute, std::string& spare);

// The element's attribute of that name, or a null attribute.
platform::XmlAttribute FindAttribute(const platform::XmlNode& element, std::string_view name);

// The attribute's value (empty for a null attribute); true when it is not empty.
bool GetAttributeValueText(const platform::XmlAttribute& attribute, platform::XmlText& text);

platform::XmlText GetAttributeText(const platform::XmlNode& element, std::string_view name);

}  // namespace brasswing
