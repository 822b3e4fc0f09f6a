#pragma once
// Whether the player fetches what a scene names on the web (http and https
// addresses): off unless the host turns it on; with it off nothing a scene
// does reaches the network. Reached by QueryInterface on the browser
// (IX3DBrowser::kIid's object). The same rules as interfaces.h: the
// order of the methods is the contract, new ones go after the last.
// Positions count after QueryInterface, AddRef and Release.

#include "platform/com/unknown.h"
#include "player/interfaces.h"

namespace player {

struct IX3DNetwork : com::IUnknown {
    static constexpr IID kIid{0x8E4D2A61, 0x5C07, 0x4B3E, {0x9F, 0x21, 0x6A, 0xD0, 0x3B, 0x85, 0xC4, 0x72}};

    // 1: for the loads from the next one on.
    virtual HRESULT SetDownloadFromNetwork(VARIANT_BOOL on) = 0;
    // 2
    virtual HRESULT GetDownloadFromNetwork(VARIANT_BOOL* on) = 0;
};

}  // namespace player
