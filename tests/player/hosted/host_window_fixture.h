#pragma once
// A shown top-level window to put host windows in, with the recording
// component registered. The window goes before the record is checked.

#include "tests/player/hosted/event_pump.h"
#include "recording_component/registered_component.h"

#include <wx/frame.h>

#include <algorithm>

namespace testing_support {

class HostWindowTest : public RegisteredComponentTest {
protected:
    void SetUp() override {
        RegisteredComponentTest::SetUp();
        parent = new wxFrame(nullptr, wxID_ANY, "host test", wxDefaultPosition, wxSize(500, 400));
        parent->Show();
    }
    void TearDown() override {
        delete parent;
        RegisteredComponentTest::TearDown();
    }

    static bool Logged(const std::string& line) {
        const std::vector<std::string> log = recording::Log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    wxFrame* parent = nullptr;
};

}  // namespace testing_support
