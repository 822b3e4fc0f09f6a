#pragma once
// A source of exactly the shape the converter writes, read into the pieces
// of its SWF: the class name and the code and constants that build `scene`.

#include "constant_pools.h"
#include "literal_code.h"
#include "source_reader.h"

#include <memory>
#include <string>

namespace native {

struct SceneClass {
    std::string name;
    ConstantPools pools;
    LiteralCode code{pools};
    // Pool indices of the fixed names the class definition uses.
    struct {
        std::uint32_t object, empty, scene, name, sprite, flashDisplay, eventDispatcher, flashEvents, displayObject,
            interactiveObject, displayObjectContainer;
    } strings{};
};

// Reads the whole source: the converter's four opening lines naming one class
// twice, `public var scene:Object = ` and the literal, then ";\n}}\n" and
// nothing more. Throws Refusal for anything else; the class name is checked
// by the caller.
std::unique_ptr<SceneClass> ReadSceneSource(SourceReader& in);

}  // namespace native
