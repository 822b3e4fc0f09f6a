#pragma once
// The previewer program: start-up, the About and Exit commands, and the entry
// that checks for a display.

#include <wx/app.h>
#include <wx/dialog.h>

#include <string>
#include <vector>

namespace pelorinpr {

// Exit statuses.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitNoFrame = 1;
inline constexpr int kExitNoDisplay = 2;

class CPreviewerApp : public wxApp {
public:
    // The arguments as the program received them: the scene path is taken
    // byte for byte, whatever the locale.
    explicit CPreviewerApp(std::vector<std::string> arguments);
    bool OnInit() override { return InitInstance(); }
    // Creates and shows the main frame titled by the first argument; false
    // when the frame cannot be created.
    bool InitInstance();
    int ExitStatus() const { return m_exitStatus; }

    std::string m_strStartPath;

protected:
    std::vector<std::string> m_arguments;

private:
    void OnAppAbout(wxCommandEvent& event);
    void OnAppExit(wxCommandEvent& event);

    int m_exitStatus = kExitNormal;
    // The About box while it shows.
    wxDialog* m_about = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// The program: the frame and its event loop when a display can be opened, else
// a message on standard error and kExitNoDisplay.
int RunPreviewer(int argc, char** argv);

}  // namespace pelorinpr
