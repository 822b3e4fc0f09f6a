#pragma once
// Running the event loop from a test: until something has happened
// (PumpUntil), or for a while to see that something does not.

#include "tests/previewer/gui/gui_test_app.h"

#include <chrono>

namespace testing_support {

inline void PumpFor(std::chrono::milliseconds span) {
    PumpUntil([] { return false; }, span);
}

}  // namespace testing_support
