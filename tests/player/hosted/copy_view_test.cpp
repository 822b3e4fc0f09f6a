// View > Copy View as Viewpoint in the previewer's window with the real
// player: the view of a scene without a viewpoint of its own is copied like
// any other; where nothing can be copied, the status bar says why.

#include "command_ids.h"
#include "main_frame.h"

#include "platform/com/component_registration.h"
#include "tests/previewer/gui/gui_test_app.h"
#include "tests/support/runtime_sandbox.h"
#include "tests/support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/clipbrd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

std::string ClipboardText() {
    wxTextDataObject text;
    if (!wxTheClipboard->Open()) return "(the clipboard cannot be opened)";
    const bool got = wxTheClipboard->GetData(text);
    wxTheClipboard->Close();
    return got ? text.GetText().utf8_string() : "";
}

void SetClipboardText(const std::string& text) {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    wxTheClipboard->Close();
}

// The window may show its watch line again soon after a load, as it counts
// the files the scene loaded: what the command said is looked for among
// every text the status bar was given.
class StatusRecordingFrame : public pelorinpr::CMainFrame {
public:
    void SetStatusText(const wxString& text, int field = 0) override {
        shown.push_back(text.utf8_string());
        pelorinpr::CMainFrame::SetStatusText(text, field);
    }
    std::vector<std::string> shown;
};

TEST(CopyView, TheViewOfASceneWithoutAViewpointIsCopiedAndNoSceneIsSaidSo) {
    HiveSandbox hive;
    RuntimeSandbox runtime;
    TempDir dir;
    ASSERT_EQ(com::RegisterServer(PLAYER_COMPONENT_PATH), com::S_OK);
    std::ofstream(dir / "broken.x3d") << "<X3D><Scene><Shape>";
    const struct {
        const char* name;
        fs::path scene;
        player::LoadState state;  // the load's end
        std::string status;
        std::string clipboardStart;
    } cases[] = {
        {"no viewpoint", fs::path(PLAYER_FIXTURE_DIR) / "box_without_viewpoint.x3d", player::LoadState::Shown,
         "Copied the view as a Viewpoint", "<Viewpoint description='Copied view' position='10 5 "},
        {"no scene shown", dir / "broken.x3d", player::LoadState::Failed, "Cannot copy the view: no scene is shown",
         "as before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* frame = new StatusRecordingFrame;
        ASSERT_TRUE(frame->LoadFrame());
        frame->SetScenePath(c.scene.string());
        frame->Show();
        std::optional<player::LoadState> state;
        EXPECT_TRUE(PumpUntil(
            [&] {
                state = frame->m_wndView.Browser().Begin().LoadState();
                return state && state != player::LoadState::Loading;
            },
            std::chrono::seconds(60)));
        EXPECT_EQ(state, c.state);
        SetClipboardText("as before");

        wxCommandEvent copy(wxEVT_MENU, pelorinpr::WxId(pelorinpr::ID_VIEW_COPY_VIEWPOINT));
        frame->ProcessWindowEvent(copy);
        EXPECT_THAT(frame->shown, testing::Contains(c.status));
        EXPECT_TRUE(ClipboardText().starts_with(c.clipboardStart)) << ClipboardText();
        delete frame;
    }
}

}  // namespace
