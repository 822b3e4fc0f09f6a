/*
 * Turns the previewer's switches into the texts the settings store keeps and back, so that a
 * missing or odd value lands on a default instead of an error.
 */
#include "previewer_settings.h"

#include "settings_store.h"

namespace pelorinpr {

// A missing value is an empty optional, which differs from "0" and so means on.
bool ReadReloadOnChange() { return ReadSetting(Setting::ReloadOnChange) != "0"; }

bool WriteReloadOnChange(bool on) { return WriteSetting(Setting::ReloadOnChange, on ? "1" : "0"); }

bool ReadDownloadFromNetwork() { return ReadSetting(Setting::DownloadFromNetwork) == "1"; }

bool WriteDownloadFromNetwork(bool on) { return WriteSetting(Setting::DownloadFromNetwork, on ? "1" : "0"); }

player::InspectionViews ReadInspectionViews() {
    player::InspectionViews views;
    // Two fallbacks: nothing stored skips the assignment, and an unknown name makes value_or keep
    // the shading already there.
    if (const auto stored = ReadSetting(Setting::Shading)) views.shading = player::ShadingNamed(*stored).value_or(views.shading);
    views.boundingBoxes = ReadSetting(Setting::BoundingBoxes) == "1";
    views.axes = ReadSetting(Setting::Axes) == "1";
    return views;
}

bool WriteInspectionViews(const player::InspectionViews& views) {
    // Each written, even when one fails: the others still count.
    const bool shading = WriteSetting(Setting::Shading, views.shading);
    const bool boxes = WriteSetting(Setting::BoundingBoxes, views.boundingBoxes ? "1" : "0");
    const bool axes = WriteSetting(Setting::Axes, views.axes ? "1" : "0");
    return shading && boxes && axes;
}

}  // namespace pelorinpr
