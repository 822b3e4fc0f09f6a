#pragma once

#include "platform/xml_document.h"

#include <string>

namespace brasswing {

// The node's qualified name; empty when it has none.
std::string GetNodeNameText(platform::XmlNode node);

// Looks only at the document element's direct children; when several are
// named "Scene", the last one wins.
bool FindSceneElement(platform::XmlNode documentElement, platform::XmlNode& scene);

}  // namespace brasswing
