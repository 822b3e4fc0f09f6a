#pragma once
// For hosts that load many scenes one after another without pause (a check
// of scenes named on a command line): the player starts the fresh pages of
// the coming loads while the one before is loading, instead of after it.
// Reached by QueryInterface on the browser (IX3DBrowser::kIid's object).
// The same rules as interfaces.h: the order of the methods is the contract,
// new ones go after the last. Positions count after QueryInterface, AddRef
// and Release.

#include "platform/com/unknown.h"
#include "player/interfaces.h"

namespace player {

struct IX3DLoadSeries : com::IUnknown {
    static constexpr IID kIid{0x2C6F0B93, 0x7A14, 0x4E58, {0x8D, 0x3B, 0x51, 0xE2, 0x9A, 0x06, 0xC7, 0x4D}};

    // 1: `count` loads follow from now on, the next one included, each as
    // soon as the one before is complete; 0 when no more follow.
    virtual HRESULT ExpectLoads(LONG count) = 0;
};

}  // namespace player
