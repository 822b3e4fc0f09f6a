/*
 * Looks only at the environment: a variable set to empty counts as unset.
 */
#include "display.h"

#include <cstdlib>

namespace platform {

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display != nullptr && *display != 0) || (wayland != nullptr && *wayland != 0);
}

}  // namespace platform
