/*
 * Builds the status bar's reload texts from the string table, passing file names and failure
 * reasons through DisplayText before they are shown.
 */
#include "status_text.h"

#include "display_text.h"
#include "string_table.h"

namespace pelorinpr {

wxString WatchingText(std::size_t files) {
    // Only 1 takes the singular, so 0 files reads as a plural.
    return files == 1 ? wxString(kStatusWatchingOne) : wxString::Format(kStatusWatchingMany, static_cast<unsigned long>(files));
}

wxString WaitingText(const std::string& sceneFileName) {
    return wxString::Format(kStatusWaiting, DisplayText(sceneFileName));
}

wxString ReloadedText(const wxString& clockTime, const std::string& changedFileName) {
    return wxString::Format(kStatusReloaded, clockTime, DisplayText(changedFileName));
}

wxString LoadFailedText(const std::string& reason) {
    return reason.empty() ? wxString(kStatusLoadFailed) : DisplayText(reason);
}

}  // namespace pelorinpr
