#pragma once
// A player host view in a shown window, with the recording component
// registered as the player. The view goes (dropping its browser, as the
// frame's teardown does) before the record is checked.

#include "host_window_fixture.h"

#include "previewer/player_host_view.h"

#include <wx/sizer.h>

#include <algorithm>
#include <string_view>

namespace testing_support {

inline constexpr const char* kScenePath = "/s/park.x3d";

class HostViewTest : public HostWindowTest {
protected:
    void TearDown() override {
        DestroyView();
        EXPECT_FALSE(pelorinpr::g_spBrowser);
        HostWindowTest::TearDown();
    }

    // A view filling the window; its first paint comes with the next events.
    pelorinpr::CPlayerHostView& MakeView(const std::string& scenePath = kScenePath) {
        view = new pelorinpr::CPlayerHostView;
        EXPECT_TRUE(view->Create(parent, wxID_ANY, wxBORDER_SIMPLE));
        view->m_strScenePath = scenePath;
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

// The calls of one save (event "set_saveWR") or restore ("set_restoreWR")
// through browser number `browser`: the scene objects it passes are the
// `chain`th of their kinds, the event field the `eventField`th of its name.
inline std::vector<std::string> AvatarEventCalls(int browser, int chain, const std::string& event, int eventField) {
    const std::string n = "/" + std::to_string(chain);
    const std::string field = "field:" + event + "/" + std::to_string(eventField);
    return {
        "browser/" + std::to_string(browser) + " GetScene@19()",
        "scene" + n + " FindNode@9(\"ProtoInstance1\")",
        "node:ProtoInstance1" + n + " GetField@8(\"avatarController\")",
        "field:avatarController" + n + " QueryInterface(IX3DSFNode)",
        "field:avatarController" + n + " GetNodeValue@14()",
        "node:AvatarController" + n + " GetField@8(\"" + event + "\")",
        field + " QueryInterface(IX3DSFBool)",
        field + " SetBoolValue@15(1)",
    };
}

}  // namespace testing_support
