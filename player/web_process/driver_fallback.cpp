#include "driver_fallback.h"

#include <cstdlib>

namespace player {

bool NarrowDriverVectors() {
    // Web processes inherit this process's environment when they start.
    if (std::getenv(kDriverVectorWidthVariable) != nullptr) return false;
    return ::setenv(kDriverVectorWidthVariable, kNarrowDriverVectorWidth, 0) == 0;
}

}  // namespace player
