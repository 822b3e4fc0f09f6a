#pragma once
// The previewer's own settings, kept between runs in the settings hive under
// the key its application names (registry key "PelorinPr", then the
// application's name), each a text value.

namespace pelorinpr {

// On unless "0" is stored.
bool ReadReloadOnChange();
// False when the hive cannot be written.
bool WriteReloadOnChange(bool on);

}  // namespace pelorinpr
