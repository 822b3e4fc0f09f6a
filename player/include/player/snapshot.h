#pragma once
// Pictures of what the player shows, for hosts that save screenshots or
// make thumbnails: reached by QueryInterface on the browser
// (IX3DBrowser::kIid's object). The same rules as interfaces.h: the
// order of the methods is the contract, new ones go after the last.
// Positions count after QueryInterface, AddRef and Release.

#include "platform/com/unknown.h"
#include "player/interfaces.h"

namespace player {

struct IX3DSnapshot : com::IUnknown {
    static constexpr IID kIid{0x53927284, 0xF09F, 0x4B27, {0xB3, 0xA1, 0x8C, 0x43, 0x3A, 0x7B, 0x54, 0x07}};

    // 1: waits, at most `milliseconds`, until the load under way has ended
    // and everything the scene reads (Inlines, textures, ...) is in and
    // drawn. E_FAIL when the load failed or the bound passed first, with the
    // reason in `message` (when not null), else "".
    virtual HRESULT WaitUntilComplete(LONG milliseconds, BSTR* message) = 0;
    // 2: writes the player's drawing area as shown now, WebGL included, to a
    // PNG file at `path`, taking at most `milliseconds`; its size in pixels
    // in `width` and `height`. E_FAIL with the reason in `message` (when not
    // null) when no picture could be taken or written; nothing is written then.
    virtual HRESULT SavePng(LPCOLESTR path, LONG milliseconds, LONG* width, LONG* height, BSTR* message) = 0;
};

// How the scene is drawn for pictures rather than for the user, reached as
// IX3DSnapshot is; a player without it takes pictures only as shown.
struct IX3DCapture : com::IUnknown {
    static constexpr IID kIid{0x53927285, 0xF09F, 0x4B27, {0xB3, 0xA1, 0x8C, 0x43, 0x3A, 0x7B, 0x54, 0x07}};

    // 1: the scene shown now drawn without its background, taking at most
    // `milliseconds`: what was background is fully transparent in the
    // pictures SavePng writes from then on, until another scene is shown.
    // E_FAIL with the reason in `message` (when not null).
    virtual HRESULT LeaveOutBackground(LONG milliseconds, BSTR* message) = 0;
    // 2: the scene shown now drawn with `samples` samples per pixel (1 for
    // one, as shown to the user; at most what the graphics offer), taking at
    // most `milliseconds`, until another scene is shown. E_FAIL with the
    // reason in `message` (when not null).
    virtual HRESULT SetSamples(LONG samples, LONG milliseconds, BSTR* message) = 0;
    // 3: the scenes shown from the next load on run on a held clock: their
    // time stands still at the load, the same in every run, until
    // ShowTimeAt moves it. Scripts read the same time.
    virtual HRESULT HoldSceneClock() = 0;
    // 4: the scene shown now, on a held clock, drawn as it is `seconds`
    // (from 0 up) after its load, taking at most `milliseconds`. E_FAIL with
    // the reason in `message` (when not null), also when the clock is not held.
    virtual HRESULT ShowTimeAt(double seconds, LONG milliseconds, BSTR* message) = 0;
    // 5: as IX3DSnapshot::SavePng, the picture made smaller first, by one
    // factor on both sides, until neither is longer than `longestSide`
    // pixels; each pixel the average of the area it covers. Its size as
    // written in `width` and `height`.
    virtual HRESULT SavePngWithin(LPCOLESTR path, LONG longestSide, LONG milliseconds, LONG* width, LONG* height,
                                  BSTR* message) = 0;
};

}  // namespace player
