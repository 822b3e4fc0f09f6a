/*
 * Matches the source byte for byte against the converter's fixed text, front to back, and throws
 * Refusal at the first difference. The class name read from the first lines must come back as the
 * constructor's name. The fixed names enter the constant pool before the literal is read, since
 * the literal's code is written during that pass; the pool is sealed only after that code is
 * finished.
 */
#include "scene_source.h"

#include "refusal.h"
#include "scene_literal_reader.h"

namespace native {

namespace {

// `end` is consumed but not returned, so the next Expect starts right after it. The length check
// stops input without `end` from growing the text without bound.
std::string ReadUntil(SourceReader& in, char end) {
    std::string text;
    for (int c = in.Next(); c != end; c = in.Next()) {
        if (c == SourceReader::kEnd || c == '\n' || text.size() > 4096) throw Refusal("not the converter's class lines");
        text.push_back(static_cast<char>(c));
    }
    return text;
}

void Expect(SourceReader& in, std::string_view text) {
    if (!in.Take(text)) throw Refusal("not the converter's class lines");
}

}  // namespace

std::unique_ptr<SceneClass> ReadSceneSource(SourceReader& in) {
    auto scene = std::make_unique<SceneClass>();
    Expect(in, "package {\nimport flash.display.Sprite;\npublic class ");
    scene->name = ReadUntil(in, ' ');
    Expect(in, "extends Sprite {\npublic function ");
    if (ReadUntil(in, '(') != scene->name) throw Refusal("the constructor is not named after the class");
    Expect(in, "){}\npublic var scene:Object = ");

    // The fixed names first, so they stand at the head of the pool.
    auto& s = scene->strings;
    ConstantPools& pools = scene->pools;
    s.object = pools.String("Object");
    s.empty = pools.String("");
    s.scene = pools.String("scene");
    s.name = pools.String(scene->name);
    s.sprite = pools.String("Sprite");
    s.flashDisplay = pools.String("flash.display");
    s.eventDispatcher = pools.String("EventDispatcher");
    s.flashEvents = pools.String("flash.events");
    s.displayObject = pools.String("DisplayObject");
    s.interactiveObject = pools.String("InteractiveObject");
    s.displayObjectContainer = pools.String("DisplayObjectContainer");

    ReadSceneLiteral(in, scene->code);
    scene->code.Finish();
    pools.Seal();
    Expect(in, ";\n}}\n");
    // Peek gives kEnd after a read error as well as at the true end, so Failed must be asked
    // before the scene is returned.
    if (in.Peek() != SourceReader::kEnd) throw Refusal("more text after the class");
    if (in.Failed()) throw Refusal("the source could not be read");
    return scene;
}

}  // namespace native
