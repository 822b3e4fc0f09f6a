#pragma once
// The previewer's switches, kept between runs in the settings hive.

#include "inspection_views.h"

namespace pelorinpr {


// On unless "0" is stored.
bool ReadReloadOnChange();
// False when the hive cannot be written.
bool WriteReloadOnChange(bool on);

// Off unless "1" is stored.
bool ReadDownloadFromNetwork();
// False when the hive cannot be written.
bool WriteDownloadFromNetwork(bool on);

// The player's own (Gouraud, no lines) for what is not stored, and for a
// stored shading the player has no name for.
player::InspectionViews ReadInspectionViews();
// False when the hive cannot be written.
bool WriteInspectionViews(const player::InspectionViews& views);

}  // namespace pelorinpr
