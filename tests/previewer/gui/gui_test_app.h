#pragma once
// The application object of the in-process GUI tests: the previewer's own,
// so menu commands reach its handlers, but started by each test as needed.

#include "previewer_app.h"

#include <wx/app.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class PreviewerTestApp : public pelorinpr::CPreviewerApp {
public:
    PreviewerTestApp() : CPreviewerApp({}) {}
    // Runs the start-up as the program would with this command line.
    bool Start(std::vector<std::string> arguments) {
        m_arguments = std::move(arguments);
        return InitInstance();
    }
};

inline PreviewerTestApp& TestApp() { return *static_cast<PreviewerTestApp*>(wxTheApp); }

// Runs the event loop until `done` holds, at most a generous bound; false
// when the bound passed first.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
    return true;
}

}  // namespace testing_support
