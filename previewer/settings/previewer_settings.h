#pragma once
// The previewer's switches, kept between runs in the settings hive.

namespace pelorinpr {


// On unless "0" is stored.
bool ReadReloadOnChange();
// False when the hive cannot be written.
bool WriteReloadOnChange(bool on);

// Off unless "1" is stored.
bool ReadDownloadFromNetwork();
// False when the hive cannot be written.
bool WriteDownloadFromNetwork(bool on);

}  // namespace pelorinpr
