#include "scene_class_check.h"

#include "names.h"
#include "refusal.h"

#include <array>
#include <fstream>
#include <string_view>

namespace native {

void CheckClassName(const std::string& name, const std::string& sourcePath, const std::string& takenNamesFile) {
    if (!IsAsciiIdentifier(name) || IsKeywordLike(name)) throw Refusal("a class name that is no plain name");
    const std::string_view file = std::string_view(sourcePath).substr(sourcePath.rfind('/') + 1);
    if (file != name + ".as") throw Refusal("the class is not named after its file");
    // The names the class definition itself refers to.
    static constexpr std::array<std::string_view, 8> kOwnNames = {
        "scene", "flash", "Object", "Sprite", "EventDispatcher", "DisplayObject", "InteractiveObject",
        "DisplayObjectContainer"};
    for (const std::string_view own : kOwnNames) {
        if (name == own) throw Refusal("a class name the class's own code uses");
    }
    std::ifstream taken(takenNamesFile);
    if (!taken) throw Refusal("no list of the libraries' names at " + takenNamesFile);
    for (std::string line; std::getline(taken, line);) {
        if (line == name) throw Refusal("a class name the compiler's libraries define");
    }
}

}  // namespace native
