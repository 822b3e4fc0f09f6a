/*
 * Reads node names and picks the scene out of the document element's children, leaving `scene`
 * untouched when none matches.
 */
#include "scene_element.h"

namespace brasswing {

std::string GetNodeNameText(platform::XmlNode node) { return node.Name(); }

bool FindSceneElement(platform::XmlNode documentElement, platform::XmlNode& scene) {
    bool found = false;
    for (platform::XmlNode child = documentElement.FirstChild(); child; child = child.NextSibling()) {
        // The type test keeps other kinds of node with that name out.
        if (child.Type() == platform::XmlNodeType::Element && GetNodeNameText(child) == "Scene") {
            scene = child;
            found = true;
        }
    }
    return found;
}

}  // namespace brasswing
