#pragma once
// The previewer's own player, registered for this user when needed. A
// package installs the player for every user, but registrations live in
// each user's settings hive, which no installer can reach: so the
// previewer registers the player installed beside it when the hive names
// none, or names a library that no longer loads (a moved or removed copy).
// A working registration of another player is left as it is.

#include "platform/com/component_registration.h"

#include <filesystem>

namespace pelorinpr {

// The player library installed with this program.
std::filesystem::path OwnPlayerLibrary();

// Registers `library` as the player when the registered one cannot be
// created, in the hive or, for a run that leaves the hive as it is, for this
// process alone; true when a player can be created afterwards.
bool EnsurePlayerRegistered(const std::filesystem::path& library,
                            com::RegistrationScope scope = com::RegistrationScope::Hive);

}  // namespace pelorinpr
