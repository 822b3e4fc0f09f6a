#pragma once

#include "previewer/command_ids.h"
#include "previewer/main_frame.h"

#include "platform/settings_hive.h"

#include "tests/previewer/gui_test_app.h"
#include "tests/previewer/runtime_sandbox.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

namespace testing_support {

// The hive value an external reload reads.
inline std::optional<platform::HiveKey> ConfigKey() {
    return platform::HiveKey::Create(platform::HiveRoot::LocalMachine,
                                     "Software\\Tessmark, Inc.\\drellstudio\\Config");
}
inline void SetTmpfile(std::string_view bytes) { ASSERT_TRUE(ConfigKey()->SetValue("tmpfile", bytes)); }
inline void RemoveTmpfile() { ConfigKey()->DeleteValue("tmpfile"); }

// A created main frame with its own hive and endpoint folder.
class PreviewerFrame : public ::testing::Test {
protected:
    void SetUp() override {
        pelorinpr::CPlayerHostView::Requests().clear();
        frame = new pelorinpr::CMainFrame;
        ASSERT_TRUE(frame->LoadFrame());
    }
    void TearDown() override { delete frame; }

    static const std::vector<std::string>& Requests() { return pelorinpr::CPlayerHostView::Requests(); }
    // A command as the menu or an accelerator delivers it; true when handled.
    bool SendMenuCommand(int originalId) {
        wxCommandEvent event(wxEVT_MENU, pelorinpr::WxId(originalId));
        event.SetEventObject(frame->GetMenuBar()->GetMenu(0));
        return frame->ProcessWindowEvent(event);
    }

    HiveSandbox hive;
    RuntimeSandbox runtime;
    pelorinpr::CMainFrame* frame = nullptr;
};

}  // namespace testing_support
