#include "brasswing_app.h"

#include "brasswing_dlg.h"
#include "command_line_text.h"
#include "headless_batch.h"
#include "single_file_mode.h"

#include "platform/gui/display.h"
#include "platform/gui/wx_message_sink.h"
#include "platform/gui/wx_wait_cursor.h"
#include "platform/message_box.h"

#include <cstdio>
#include <string_view>

namespace brasswing {
namespace {

constexpr int kExitBatchDone = 0;
constexpr int kExitNoBatchDialog = 2;

int ReportBatchNeedsDisplay() {
    std::fputs("brasswing: batch mode needs a display; give a scene file to convert it here\n", stderr);
    return kExitNoBatchDialog;
}

int RunBatchDialog() {
    CBrasswingDlg dlg;
    // Message boxes raised while the dialog is open belong to it.
    wxTheApp->SetTopWindow(&dlg);
    dlg.DoModal();
    wxTheApp->SetTopWindow(nullptr);
    return kExitBatchDone;
}

}  // namespace

bool CBrasswingApp::InitInstance() {
    SetAppName("Brasswing");
    platform::WxMessageSink messages("Brasswing");
    platform::ScopedMessageSink scopedMessages(messages);
    platform::WxWaitCursorHandler waitCursor;
    platform::WaitCursorHandler* previousCursor = platform::SetWaitCursorHandler(&waitCursor);
    m_exitStatus = m_arguments.size() <= 1 ? RunBatchDialog() : RunSingleFileMode(m_arguments[1]);
    platform::SetWaitCursorHandler(previousCursor);
    return false;
}

int RunBrasswing(int argc, char** argv) {
    platform::SetProgramName("brasswing");
    // Checked only where the scene path goes; a scene of that name is ./--help.
    const std::string_view first = argc >= 2 ? argv[1] : "";
    if (first == "--help" || first == "--version") {
        std::fputs(first == "--help" ? kUsageText : kVersionText, stdout);
        return 0;
    }
    // Never a window: a batch runs in scripts, with or without a display.
    if (first == "--batch") return RunHeadlessBatch(std::vector<std::string>(argv + 2, argv + argc));
    if (platform::HasDisplay()) {
        auto* app = new CBrasswingApp(std::vector<std::string>(argv, argv + argc));
        wxApp::SetInstance(app);
        if (wxEntryStart(argc, argv)) {
            app->CallOnInit();
            const int status = app->ExitStatus();
            wxEntryCleanup();
            return status;
        }
        // A display that cannot be opened: wx has already deleted the app.
    }
    return argc <= 1 ? ReportBatchNeedsDisplay() : RunSingleFileMode(argv[1]);
}

}  // namespace brasswing
