#pragma once
// The previewer program: start-up, the About and Exit commands, and the entry
// that checks for a display.

#include <wx/app.h>
#include <wx/dialog.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelorinpr {

// Exit statuses.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitNoFrame = 1;
inline constexpr int kExitScreenshotFailed = 1;
inline constexpr int kExitNoDisplay = 2;
inline constexpr int kExitUsage = 2;

class CCheckRun;
class CSceneInfoRun;
class CScreenshotRun;
class CStartViewpoint;

class CPreviewerApp : public wxApp {
public:
    // The arguments as the program received them: the scene path is taken
    // byte for byte, whatever the locale.
    explicit CPreviewerApp(std::vector<std::string> arguments);
    ~CPreviewerApp() override;
    bool OnInit() override { return InitInstance(); }
    // Creates and shows the main frame titled by the first argument; false
    // when the frame cannot be created.
    bool InitInstance();
    int ExitStatus() const { return m_exitStatus; }
    // A screenshot or thumbnail given up at this moment: its time counts
    // from the program's start.
    void SetDeadline(std::chrono::steady_clock::time_point deadline) { m_deadline = deadline; }

    std::string m_strStartPath;

protected:
    std::vector<std::string> m_arguments;

private:
    void OnAppAbout(wxCommandEvent& event);
    void OnAppExit(wxCommandEvent& event);

    int m_exitStatus = kExitNormal;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    // The About box while it shows.
    wxDialog* m_about = nullptr;
    // With --screenshot: the run that ends the program.
    std::unique_ptr<CCheckRun> m_checkRun;
    std::unique_ptr<CScreenshotRun> m_screenshotRun;
    std::unique_ptr<CSceneInfoRun> m_sceneInfoRun;
    // With --viewpoint: binds it once the scene shows.
    std::unique_ptr<CStartViewpoint> m_startViewpoint;

    wxDECLARE_EVENT_TABLE();
};

// The program: --help and --version answered, a wrong command line refused
// with kExitUsage, a screenshot that may not replace its file or a scene too
// large for a thumbnail with kExitScreenshotFailed; else the frame and its
// event loop when a display can be opened (for a screenshot, thumbnail or
// check without one, a virtual display of its own), else a message on standard
// error and kExitNoDisplay.
int RunPreviewer(int argc, char** argv);

}  // namespace pelorinpr
