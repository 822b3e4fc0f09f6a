#include "previewer_settings.h"

#include "settings_store.h"

namespace pelorinpr {

bool ReadReloadOnChange() { return ReadSetting(Setting::ReloadOnChange) != "0"; }

bool WriteReloadOnChange(bool on) { return WriteSetting(Setting::ReloadOnChange, on ? "1" : "0"); }

bool ReadDownloadFromNetwork() { return ReadSetting(Setting::DownloadFromNetwork) == "1"; }

bool WriteDownloadFromNetwork(bool on) { return WriteSetting(Setting::DownloadFromNetwork, on ? "1" : "0"); }

}  // namespace pelorinpr
