#include "player_registration.h"

#include "platform/com/class_factory.h"
#include "platform/com/component_creation.h"
#include "platform/install_layout.h"
#include "player/interfaces.h"

#include <string>

namespace pelorinpr {
namespace {

// Whether the library registered for the player loads and serves classes.
// Only loaded, never asked for an object: making one is for the view.
bool RegisteredPlayerLoads() {
    com::CLSID clsid{};
    if (com::FAILED(com::CLSIDFromProgID(player::kPlayerProgId, &clsid))) return false;
    std::string library;
    com::GetClassObjectFunction* getClassObject = nullptr;
    return com::SUCCEEDED(com::LoadClassServer(clsid, library, &getClassObject));
}

}  // namespace

std::filesystem::path OwnPlayerLibrary() { return platform::PathFromProgram(PELORINPR_PLAYER_FROM_PROGRAM); }

bool EnsurePlayerRegistered(const std::filesystem::path& library, com::RegistrationScope scope) {
    if (RegisteredPlayerLoads()) return true;
    if (library.empty() || com::FAILED(com::RegisterServer(library, scope))) return false;
    return RegisteredPlayerLoads();
}

}  // namespace pelorinpr
