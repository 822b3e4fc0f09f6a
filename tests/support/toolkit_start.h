#pragma once
// Starts the toolkit for an in-process GUI test program on the suite's
// display. A virtual X server resets when its last client leaves, and a
// program that connects in that moment is refused: so a few tries are made.
// wx's own message about the failure is lost before its application runs,
// so the reason is printed here.

#include <wx/app.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace testing_support {

inline bool StartToolkit(int& argc, char** argv, const std::function<wxApp*()>& makeApp) {
    constexpr int kTries = 3;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        // wx deletes the application object when the start fails.
        wxApp::SetInstance(makeApp());
        if (wxEntryStart(argc, argv)) return true;
        if (attempt < kTries) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "cannot start the toolkit on the display %s\n", display != nullptr ? display : "(none)");
    return false;
}

}  // namespace testing_support
