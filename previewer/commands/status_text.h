#pragma once
// The one line the status bar shows about reloading.

#include <wx/string.h>

#include <cstddef>
#include <string>

namespace pelorinpr {

// "Watching 1 file", "Watching 3 files".
wxString WatchingText(std::size_t files);
// "Waiting for scene.x3d": the scene file's name, while the file is gone.
wxString WaitingText(const std::string& sceneFileName);
// "Reloaded 14:02:31 (scene.x3d changed)": the clock time given, the changed file's name.
wxString ReloadedText(const wxString& clockTime, const std::string& changedFileName);
// The player's reason, or a text of ours when it gave none.
wxString LoadFailedText(const std::string& reason);

}  // namespace pelorinpr
