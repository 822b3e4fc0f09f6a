#pragma once
// What the in-process dialog tests share: a toolkit session, a sandboxed
// settings hive, recorded message boxes, and ways to act on a dialog as its
// user and its timer would.

#include "converter/frontend/brasswing_dlg.h"

#include "platform/message_box.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>

namespace brasswing {

class CBrasswingDlgTestAccess {
public:
    static bool TimerRunning(const CBrasswingDlg& dlg) { return dlg.m_timer.IsRunning(); }
    static const CSceneBatch& Batch(const CBrasswingDlg& dlg) { return dlg.m_batch; }
    static int Started(const CBrasswingDlg& dlg) { return dlg.m_bStarted; }
    static const std::string& Folder(const CBrasswingDlg& dlg) { return dlg.m_strFolder; }
    // One tick of timer 666, after the event loop has caught up with what the previous one left.
    static void Tick(CBrasswingDlg& dlg) {
        wxTheApp->ProcessPendingEvents();
        TickNow(dlg);
    }
    // A tick delivered at once, as a nested message loop would deliver it.
    static void TickNow(CBrasswingDlg& dlg) {
        wxTimerEvent tick(dlg.m_timer);
        dlg.ProcessWindowEvent(tick);
    }
};

}  // namespace brasswing

namespace frontend_test {

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    testing_support::HiveSandbox hive;
    testing_support::TempDir dir;
    platform::RecordingMessageSink messages;

private:
    platform::MessageSink* m_previousSink = nullptr;
};

// A key as the user presses it in the dialog.
inline void PressKey(wxDialog& dialog, int keyCode, int modifiers = wxMOD_NONE) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = keyCode;
    key.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    key.SetEventObject(&dialog);
    dialog.ProcessWindowEvent(key);
}

// The first shown top-level window of type T, other than `except`.
template <typename T>
T* FindShown(const wxWindow* except = nullptr) {
    for (wxWindow* window : wxTopLevelWindows) {
        if (window != except && window->IsShown()) {
            if (auto* found = dynamic_cast<T*>(window)) return found;
        }
    }
    return nullptr;
}

// Runs the event loop until the condition holds; false if it never did.
inline bool SpinUntil(const std::function<bool()>& condition, std::chrono::seconds bound = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return true;
}

}  // namespace frontend_test
