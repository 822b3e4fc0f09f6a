#pragma once
// What the scene shown holds, for hosts that tell an author about it:
// reached by QueryInterface on the browser (IX3DBrowser::kIid's object).
// The same rules as interfaces.h: the order of the methods is the
// contract, new ones go after the last. Positions count after
// QueryInterface, AddRef and Release.

#include "platform/com/unknown.h"
#include "player/interfaces.h"

namespace player {

struct IX3DSceneInfo : com::IUnknown {
    static constexpr IID kIid{0x53927286, 0xF09F, 0x4B27, {0xB3, 0xA1, 0x8C, 0x43, 0x3A, 0x7B, 0x54, 0x07}};

    // 1: once the scene is complete (waiting at most `milliseconds`), a JSON
    // object in `json` with what the scene and the scenes it inlines hold:
    //   "nodes": {TYPE: COUNT, ...}, each node once however often it is USEd;
    //   "nodeCount"; "shapes", "triangles", "lines", "points": as drawn, a
    //   USEd shape once for each place it is drawn, only a Switch's chosen
    //   child, an LOD's first level and a prototype's first node drawn;
    //   "textures": [{"type", "name", "url", "width", "height"}], pixel
    //   sizes null where the texture has none of its own;
    //   "inlines": [{"url", "loaded"}]; "externProtos": [{"name", "url", "loaded"}];
    //   "scripts", "routes", "viewpoints", "lights": counts;
    //   "boundingBox": {"size": [x, y, z], "center": [x, y, z]}, null when
    //   nothing is drawn; "loadSeconds": from the load's start until it
    //   was complete.
    // E_FAIL with the reason in `message` (when not null), `json` null.
    virtual HRESULT GetSceneInfo(LONG milliseconds, BSTR* json, BSTR* message) = 0;
};

}  // namespace player
