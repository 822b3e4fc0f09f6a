#pragma once
// The spare page: a page whose control has gone, kept with X_ITE loaded so
// the next control of the process shows its scene at X_ITE's load time
// instead of a web view's start-up.

#include "player_page.h"

#include <memory>

namespace player {

class PagePool {
public:
    // The spare when it is healthy, else a new page.
    static std::shared_ptr<PlayerPage> Take();
    // Keeps a healthy page as the spare, its scene stopped; drops any other.
    static void Give(std::shared_ptr<PlayerPage> page);

private:
    static std::shared_ptr<PlayerPage>& Spare();
};

}  // namespace player
