/*
 * Runs the program from its arguments to its exit status. RunPreviewer answers what needs no
 * window, finds or starts a display, starts wxWidgets, makes sure a player is registered and runs
 * the event loop. Within that, InitInstance parses the same arguments again and sets up one of
 * four kinds of run: a check, a scene's description, a picture or the ordinary window. The first
 * three report their result through a callback into m_exitStatus, which RunPreviewer reads once
 * the loop has ended.
 */
#include "previewer_app.h"

#include "about_dlg.h"
#include "check_run.h"
#include "command_ids.h"
#include "command_line.h"
#include "main_frame.h"
#include "player_registration.h"
#include "reference_comparison.h"
#include "scene_info.h"
#include "string_table.h"
#include "screenshot.h"
#include "screenshot_target.h"
#include "settings_store.h"
#include "standard_error.h"
#include "start_viewpoint.h"
#include "thumbnail.h"
#include "window_placement.h"

#include "platform/gui/display.h"
#include "platform/gui/private_display.h"
#include "platform/gui/wx_message_sink.h"

#include <cstdio>
#include <cstdlib>

namespace pelorinpr {

namespace {

// "" when the frame can give the view the size asked for, else why not.
std::string GeometryRefusal(CMainFrame& frame, const std::optional<Geometry>& geometry) {
    if (!geometry) return {};
    const wxSize smallest = SmallestViewDrawingSize(frame);
    if (geometry->width >= smallest.x && geometry->height >= smallest.y) return {};
    const auto size = [](int width, int height) { return std::to_string(width) + "x" + std::to_string(height); };
    return "--geometry " + size(geometry->width, geometry->height) +
           " is smaller than the window allows: its view is at least " + size(smallest.x, smallest.y) + " pixels";
}

// A virtual display with room for the window around the picture's view, its
// menus and bars, exported to this process; none when it cannot start.
std::unique_ptr<platform::PrivateDisplay> StartPrivateDisplay(const CommandLine& commandLine, bool quietly) {
    // The position counts towards the size, as it moves the window right and down. The default
    // view of 800x600 gives a display of 1056x1112; small views still get 1024x768.
    const Geometry view = commandLine.geometry.value_or(kDefaultScreenshotView);
    std::string error;
    auto display = platform::PrivateDisplay::Start(std::max(1024, view.x.value_or(0) + view.width + 256),
                                                   std::max(768, view.y.value_or(0) + view.height + 512),
                                                   std::chrono::seconds(commandLine.timeoutSeconds), error);
    if (!display) {
        // Quiet when the caller can fall back on the user's display, where this failure does not
        // matter.
        if (!quietly) TellOnStandardError("no display (DISPLAY is not set), and no virtual one: " + error);
        return nullptr;
    }
    // Has to happen before wxWidgets starts, as that is when the toolkit opens the display named
    // in the environment.
    display->Export();
    return display;
}

}  // namespace

wxBEGIN_EVENT_TABLE(CPreviewerApp, wxApp)
    EVT_MENU(WxId(ID_APP_ABOUT), CPreviewerApp::OnAppAbout)
    EVT_MENU(WxId(ID_APP_EXIT), CPreviewerApp::OnAppExit)
wxEND_EVENT_TABLE()

CPreviewerApp::CPreviewerApp(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {
    SetAppDisplayName(kApplicationTitle);
}

CPreviewerApp::~CPreviewerApp() = default;

// Returns false, with m_exitStatus set, when the run cannot begin. Help, version and refused lines
// never get here, so the action is not looked at again.
bool CPreviewerApp::InitInstance() {
    SetVendorName(kRegistryKey);
    const CommandLine commandLine = ParseCommandLine(m_arguments);
    // No previewer window: a window of the run's own holds the player.
    if (commandLine.check) {
        m_checkRun = std::make_unique<CCheckRun>(commandLine, [this](int status) { m_exitStatus = status; });
        return true;
    }
    // Comes before the frame is made, so that it already holds for whatever the frame does with
    // the settings.
    if (!commandLine.screenshotPath.empty() || commandLine.info) KeepSettingsAsTheyAre();
    auto* frame = new CMainFrame;
    SetTopWindow(frame);
    if (!frame->LoadFrame()) {
        // The application must let go of the frame before it is deleted, or it would keep a
        // dangling top window.
        SetTopWindow(nullptr);
        delete frame;
        std::fputs("pelorinpr: cannot create the main window\n", stderr);
        m_exitStatus = kExitNoFrame;
        return false;
    }
    // Asked only after LoadFrame, as the smallest view is measured on the frame itself, and before
    // Show, so a refused size never flashes up a window.
    if (const std::string refusal = GeometryRefusal(*frame, commandLine.geometry); !refusal.empty()) {
        SetTopWindow(nullptr);
        delete frame;
        TellOnStandardError(refusal);
        m_exitStatus = kExitUsage;
        return false;
    }
    m_strStartPath = commandLine.scenePath;
    frame->SetScenePath(m_strStartPath);
    if (commandLine.info) {
        // The deadline set by RunPreviewer counts from the program's start, so time spent starting
        // a virtual display is part of it; counting from now is only the fallback.
        const auto deadline =
            m_deadline.value_or(std::chrono::steady_clock::now() + std::chrono::seconds(commandLine.timeoutSeconds));
        m_sceneInfoRun = std::make_unique<CSceneInfoRun>(*frame, commandLine, deadline,
                                                         [this](int status) { m_exitStatus = status; });
    } else if (commandLine.screenshotPath.empty()) {
        PlaceFrame(*frame, commandLine.geometry);
        RememberPlacement(*frame);
        if (!commandLine.viewpoint.empty()) {
            m_startViewpoint = std::make_unique<CStartViewpoint>(frame->m_wndView, commandLine.viewpoint);
        }
    } else {
        const int thumbnailSize = commandLine.thumbnailSize;
        if (thumbnailSize > 0) {
            frame->NetworkSetting().KeepOffline();
            frame->InspectionCommands().KeepPlain();
        }
        const auto deadline =
            m_deadline.value_or(std::chrono::steady_clock::now() + std::chrono::seconds(commandLine.timeoutSeconds));
        // The callback holds its own copy of commandLine, since the local one is gone by the time
        // the picture is finished. The comparison runs only after a picture was written, and its
        // result replaces the status.
        m_screenshotRun =
            std::make_unique<CScreenshotRun>(*frame, commandLine, deadline, [this, commandLine](int status) {
                if (status == kExitNormal && !commandLine.comparePath.empty()) {
                    status =
                        CompareWithReference(commandLine.screenshotPath, commandLine.comparePath, commandLine.tolerance);
                }
                m_exitStatus = status;
            });
    }
    frame->Show();
    frame->Update();
    return true;
}

void CPreviewerApp::OnAppAbout(wxCommandEvent&) {
    // Another program can send About as often as it likes, each one arriving
    // in the open box's modal loop: they show the box already open.
    if (m_about != nullptr) {
        m_about->Raise();
        return;
    }
    CAboutDlg about;
    // Points at a box on the stack, so it must be cleared as soon as DoModal returns.
    m_about = &about;
    about.DoModal();
    m_about = nullptr;
}

void CPreviewerApp::OnAppExit(wxCommandEvent&) {
    // Close sends the frame its close event, so leaving from the menu takes the same way as
    // closing the window.
    if (wxWindow* main = GetTopWindow()) main->Close();
}

int RunPreviewer(int argc, char** argv) {
    // Read first, so that everything after it counts against the deadline of a picture or a
    // description.
    const auto programStart = std::chrono::steady_clock::now();
    const CommandLine commandLine = ParseCommandLine(std::vector<std::string>(argv, argv + argc));
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        std::fputs(UsageText().c_str(), stdout);
        return kExitNormal;
    case CommandLine::Action::Version:
        std::fputs(VersionText().c_str(), stdout);
        return kExitNormal;
    case CommandLine::Action::Refused:
        TellOnStandardError(commandLine.refusal);
        std::fputs(UsageText().c_str(), stderr);
        return kExitUsage;
    case CommandLine::Action::Run:
        break;
    }
    // Before any window: nothing is shown for a picture that could not go anywhere.
    if (!commandLine.screenshotPath.empty()) {
        const std::string refusal = ScreenshotTargetRefusal(commandLine.screenshotPath, commandLine.scenePath);
        const std::string tooLarge =
            commandLine.thumbnailSize > 0 ? ThumbnailSceneRefusal(commandLine.scenePath) : std::string();
        if (!refusal.empty() || !tooLarge.empty()) {
            // Only one reason is told, the output path's before the scene's size.
            TellOnStandardError(refusal.empty() ? tooLarge : refusal);
            return kExitScreenshotFailed;
        }
        if (!commandLine.comparePath.empty()) {
            const std::string unusable = ReferenceRefusal(commandLine.comparePath, commandLine.screenshotPath);
            if (!unusable.empty()) {
                TellOnStandardError(unusable);
                // An unusable reference counts as a wrong command line, not as a failed
                // screenshot, and is found before time is spent on drawing.
                return kExitUsage;
            }
        }
    }
    // Ended after the toolkit has let go of it.
    std::unique_ptr<platform::PrivateDisplay> privateDisplay;
    // --info shows no window on the user's display: one of its own, while
    // there is one.
    if (commandLine.info) privateDisplay = StartPrivateDisplay(commandLine, platform::HasDisplay());
    // Without any display, a picture or a check starts a virtual one here. For --info that was
    // already tried above, and its failure told, so it goes straight to the exit status.
    if (!privateDisplay && !platform::HasDisplay()) {
        if (commandLine.screenshotPath.empty() && !commandLine.check && !commandLine.info) {
            std::fputs("pelorinpr: no display (DISPLAY is not set); the previewer needs one\n", stderr);
            return kExitNoDisplay;
        }
        if (!commandLine.info) privateDisplay = StartPrivateDisplay(commandLine, false);
        if (!privateDisplay) return kExitNoDisplay;
    }
    auto* previewer = new CPreviewerApp(std::vector<std::string>(argv, argv + argc));
    // A check gets no common deadline, as its timeout is for each scene.
    if (!commandLine.screenshotPath.empty() || commandLine.info) {
        previewer->SetDeadline(programStart + std::chrono::seconds(commandLine.timeoutSeconds));
    }
    // Must come before wxEntryStart, which uses an instance already set. wxWidgets owns the object
    // from then on, so it is not deleted here.
    wxApp::SetInstance(previewer);
    // On failure wx has already deleted the application object.
    if (!wxEntryStart(argc, argv)) {
        // getenv gives null for an unset variable, which must not be added to a string.
        const char* display = std::getenv("DISPLAY");
        TellOnStandardError(std::string("cannot open the display ") + (display != nullptr ? display : ""));
        return kExitNoDisplay;
    }
    // Messages to the user show in boxes on the display from here on.
    platform::WxMessageSink messages(kApplicationTitle);
    const platform::ScopedMessageSink shownMessages(messages);
    // A picture for a file manager or a build, a check, or what a scene
    // holds leaves the hive as it found it.
    const bool leavesHive = !commandLine.screenshotPath.empty() || commandLine.info || commandLine.check;
    // Done before CallOnInit, so the player is registered by the time a window is made to hold it.
    // The result is not looked at: the run goes on either way.
    EnsurePlayerRegistered(OwnPlayerLibrary(), leavesHive ? com::RegistrationScope::ThisProcess : com::RegistrationScope::Hive);
    auto* app = static_cast<CPreviewerApp*>(wxTheApp);
    const bool started = app->CallOnInit();
    // Read even after a failed start, as InitInstance leaves its reason there.
    int status = app->ExitStatus();
    if (started) {
        status = app->OnRun();
        // A failure of the event loop itself wins; otherwise the status is the one the run
        // reported.
        if (status == kExitNormal) status = app->ExitStatus();
        app->OnExit();
    }
    // Deletes the application object, which is why the status was copied out before.
    wxEntryCleanup();
    return status;
}

}  // namespace pelorinpr
