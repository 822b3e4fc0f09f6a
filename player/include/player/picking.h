#pragma once
// Finding what the user points at: a Ctrl+click on the view, or any click
// while picking is on, names the shape under the pointer instead of moving
// the viewer. Reached and told as the problems are (problems.h): by
// QueryInterface on the browser, to a sink called from the event loop.

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

namespace player {

struct IX3DPickSink : com::IUnknown {
    static constexpr com::IID kIid{0x6C1D2E47, 0x5A0B, 0x4F93, {0x9E, 0x21, 0x7B, 0x44, 0x0C, 0xD8, 0x13, 0x5A}};

    // 3: one click. `typeName` is the shape's node type, "" when the click
    // met no shape (the rest then are "" and 0). `name` is its DEF name, ""
    // for none; `path` the DEF names from the scene's root down to it,
    // across Inlines, separated by " > ". `file` is the file its element
    // lies in, relative to the scene's folder, with its `line` and
    // `column` from 1; "" and 0 when the element was not found.
    virtual com::HRESULT OnPick(com::LPCOLESTR typeName, com::LPCOLESTR name, com::LPCOLESTR path,
                                com::LPCOLESTR file, com::LONG line, com::LONG column) = 0;
};

struct IX3DPicking : com::IUnknown {
    static constexpr com::IID kIid{0x6C1D2E48, 0x5A0B, 0x4F93, {0x9E, 0x21, 0x7B, 0x44, 0x0C, 0xD8, 0x13, 0x5A}};

    // 3: picks go to `sink` from now on; null stops them. The player holds
    // a reference until another sink takes its place or the control goes.
    virtual com::HRESULT SetPickSink(IX3DPickSink* sink) = 0;
    // 4: with `on`, a plain click picks too, and moves nothing; off, only
    // a Ctrl+click does. Holds for every scene this player loads.
    virtual com::HRESULT SetPicking(com::VARIANT_BOOL on) = 0;
};

}  // namespace player
