#pragma once
// A player host view in a shown window, with the recording component
// registered as the player. The view goes (dropping its browser, as the
// frame's teardown does) before the record is checked.

#include "recording_component/expected_calls.h"
#include "host_window_fixture.h"

#include "player_host_view.h"

#include <wx/sizer.h>

#include <algorithm>
#include <string_view>

namespace testing_support {

inline constexpr const char* kScenePath = "/s/park.x3d";

class HostViewTest : public HostWindowTest {
protected:
    void TearDown() override {
        DestroyView();
        HostWindowTest::TearDown();
    }

    // A view filling the window; its first paint comes with the next events.
    pelorinpr::CPlayerHostView& MakeView(const std::string& scenePath = kScenePath) {
        view = new pelorinpr::CPlayerHostView;
        EXPECT_TRUE(view->Create(parent, wxID_ANY, wxBORDER_SIMPLE));
        view->SetScenePath(scenePath);
        view->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
        auto* layout = new wxBoxSizer(wxVERTICAL);
        layout->Add(view, 1, wxEXPAND);
        parent->SetSizer(layout);
        parent->Layout();
        return *view;
    }
    // A view past its first paint.
    pelorinpr::CPlayerHostView& MakePaintedView(const std::string& scenePath = kScenePath) {
        MakeView(scenePath);
        EXPECT_TRUE(PumpUntil([this] { return paints > 0; }));
        return *view;
    }
    void DestroyView() {
        if (view == nullptr) return;
        view->Destroy();
        parent->SetSizer(nullptr);
        view = nullptr;
        paints = 0;
    }
    // Lets the next paint of the view happen, whatever it was invalidated for.
    void Paint() {
        const int before = paints;
        view->Refresh();
        EXPECT_TRUE(PumpUntil([&] { return paints > before; }));
    }

    // How many lines of the record hold `text`.
    static long Count(std::string_view text) {
        const std::vector<std::string> log = recording::Log();
        return std::count_if(log.begin(), log.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // The calls from `mark` (a size of MethodCalls() taken earlier) on.
    static std::vector<std::string> MethodCallsFrom(std::size_t mark) {
        const std::vector<std::string> calls = MethodCalls();
        return std::vector<std::string>(calls.begin() + static_cast<long>(std::min(mark, calls.size())), calls.end());
    }
    // Where `line` first stands in the whole record, or -1.
    static long PositionOf(const std::string& line) {
        const std::vector<std::string> log = recording::Log();
        const auto found = std::find(log.begin(), log.end(), line);
        return found == log.end() ? -1 : found - log.begin();
    }
    // The host window sits CONTROL_INSET inside the view's client area.
    wxRect InsetClientRect() const { return view->GetClientRect().Deflate(pelorinpr::CONTROL_INSET); }

    pelorinpr::CPlayerHostView* view = nullptr;
    int paints = 0;
};

}  // namespace testing_support
