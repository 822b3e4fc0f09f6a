#pragma once
// A virtual X display of the program's own, for runs that draw but are given
// no display (a thumbnailer, a script, a build machine): an Xvfb on a display
// number the server picks itself, open only to the holder of this run's
// cookie, and ended with the object or, when the program dies first, with
// the program. The cookie's folder goes with the object; one left by a
// program killed goes at the next start of a display in the same place.

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>

namespace platform {

class PrivateDisplay {
public:
    // Starts the server with a screen of at least `width` x `height` pixels
    // and waits for it at most `bound`. None when it cannot, and why in
    // `error` (Xvfb missing, or what the server said).
    static std::unique_ptr<PrivateDisplay> Start(int width, int height, std::chrono::milliseconds bound,
                                                 std::string& error);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N", as DISPLAY names it.
    const std::string& Name() const { return m_name; }
    // Points this process's DISPLAY and XAUTHORITY at the display, for the
    // toolkit and for the processes it starts.
    void Export() const;

private:
    PrivateDisplay(std::string folder, int folderLock, pid_t server, std::string name);

    std::string m_folder;  // the authority files, removed with the display
    int m_folderLock;      // held while the display lives: a later run removes a folder left unlocked
    pid_t m_server;
    std::string m_name;
};

}  // namespace platform
