#pragma once
// What the objects of one control instance share: the page while the
// control shows it. When the control goes, the page moves on (to the next
// instance) and every object of this instance fails from then on.

#include "player/page/player_page.h"

#include <memory>

namespace player {

struct PlayerSession {
    std::shared_ptr<PlayerPage> page;
};

using SessionRef = std::shared_ptr<PlayerSession>;

}  // namespace player
