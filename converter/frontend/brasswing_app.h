#pragma once

#include <wx/app.h>

#include <string>
#include <vector>

namespace brasswing {

class CBrasswingApp : public wxApp {
public:
    // The arguments as the program received them: the scene path is passed on
    // byte for byte, whatever the locale.
    explicit CBrasswingApp(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {}
    bool OnInit() override { return InitInstance(); }
    // Chooses the mode by the command line and runs it to its end; always
    // false, so no application message loop ever starts.
    bool InitInstance();
    int ExitStatus() const { return m_exitStatus; }

private:
    std::vector<std::string> m_arguments;
    int m_exitStatus = 0;
};

// The program: GUI when a display can be opened, otherwise messages on standard error.
int RunBrasswing(int argc, char** argv);

}  // namespace brasswing
