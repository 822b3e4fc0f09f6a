#pragma once

namespace platform {

// True when the environment names a display a GUI could open.
bool HasDisplay();

}  // namespace platform
