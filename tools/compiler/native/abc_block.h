#pragma once
// The ABC block of the scene class, in three pieces so the literal's code,
// the bulk of a large scene, is written where it lies and never copied.

#include "scene_source.h"

#include <string>
#include <string_view>

namespace native {

struct AbcBlock {
    std::string head;       // up to and including the start of the instance initialiser's code
    std::string_view code;  // the code that builds the scene value
    std::string tail;       // the rest of that initialiser and the other method bodies

    std::size_t Size() const { return head.size() + code.size() + tail.size(); }
};

// One class NAME extending flash.display.Sprite with the slot `scene:Object`;
// its instance initialiser builds the value and stores it, then calls the
// superclass constructor; one script defines the class.
AbcBlock MakeAbcBlock(const SceneClass& scene);

}  // namespace native
