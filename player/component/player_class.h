#pragma once
// The player control's class id, under which set-up registers the library
// for the ProgID the previewer creates.

#include "platform/com/guid.h"

namespace player {

inline constexpr com::CLSID kPlayerControlClsid{
    0x2B8E4C61, 0x7A3D, 0x4F05, {0x8C, 0x1E, 0x5D, 0x90, 0x6A, 0x27, 0xB4, 0x13}};

}  // namespace player
