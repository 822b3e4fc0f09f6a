#pragma once

#include "command_ids.h"
#include "main_frame.h"

#include "platform/com/component_registration.h"
#include "platform/settings_hive.h"
#include "recording_component/recording_log.h"

#include "tests/previewer/gui/gui_test_app.h"
#include "tests/support/runtime_sandbox.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <algorithm>
#include <string>
#include <vector>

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
        recording::Reset();
        frame = new pelorinpr::CMainFrame;
        ASSERT_TRUE(frame->LoadFrame());
    }
    void TearDown() override { delete frame; }

    // Registers the recording test component as the player and lets the
    // view's first paint create it, so the view's reloads can be seen.
    void RunPlayer() {
        ASSERT_EQ(com::RegisterServer(RECORDING_COMPONENT_PATH), com::S_OK);
        frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return frame->m_wndView.IsControlCreated(); }));
        m_playerRunning = true;
        TakeReloads();
    }
    // The scene paths the view reloaded since last asked, oldest first. A
    // reload the view carries out creates a new player at the next paint,
    // which loads the path the view holds then.
    std::vector<std::string> TakeReloads() {
        if (m_playerRunning) {
            EXPECT_TRUE(PumpUntil([&] { return frame->m_wndView.IsControlCreated(); }));
        }
        const std::vector<std::string> loads = LoadedScenes();
        std::vector<std::string> fresh(loads.begin() + static_cast<long>(std::min(m_loadsTaken, loads.size())),
                                       loads.end());
        m_loadsTaken = loads.size();
        return fresh;
    }
    static std::vector<std::string> LoadedScenes() {
        const std::string call = " LoadScene@18(\"";
        std::vector<std::string> paths;
        for (const std::string& line : recording::Log()) {
            const auto at = line.find(call);
            if (at != std::string::npos) paths.push_back(line.substr(at + call.size(), line.size() - at - call.size() - 2));
        }
        return paths;
    }
    // A command as the menu or an accelerator delivers it; true when handled.
    bool SendMenuCommand(int originalId) {
        wxCommandEvent event(wxEVT_MENU, pelorinpr::WxId(originalId));
        event.SetEventObject(frame->GetMenuBar()->GetMenu(0));
        return frame->ProcessWindowEvent(event);
    }

    HiveSandbox hive;
    RuntimeSandbox runtime;
    pelorinpr::CMainFrame* frame = nullptr;

private:
    bool m_playerRunning = false;
    std::size_t m_loadsTaken = 0;
};

}  // namespace testing_support
