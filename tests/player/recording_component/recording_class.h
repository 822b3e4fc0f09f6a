#pragma once
// The class the recording component serves, registered under the player's
// ProgID so the previewer hosts it in place of the player.

#include "platform/com/guid.h"

namespace recording {

inline constexpr com::CLSID kRecordingClsid{0x7DF24C9E, 0xF221, 0x42C2, {0xA0, 0xDD, 0xD7, 0x84, 0x8A, 0x6D, 0xBB, 0x55}};

}  // namespace recording
