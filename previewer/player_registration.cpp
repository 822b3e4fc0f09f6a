#include "player_registration.h"

#include "platform/com/class_factory.h"
#include "platform/com/component_creation.h"
#include "platform/com/component_library.h"
#include "platform/com/component_registration.h"
#include "platform/install_layout.h"
#include "platform/settings_hive.h"
#include "player/player_interfaces.h"

#include <string>

namespace pelorinpr {
namespace {

// Whether the library registered for the player loads and serves classes.
// Only loaded, never asked for an object: making one is for the view.
bool RegisteredPlayerLoads() {
    com::CLSID clsid{};
    if (com::FAILED(com::CLSIDFromProgID(player::kPlayerProgId, &clsid))) return false;
    const auto key = platform::HiveKey::Open(platform::HiveRoot::ClassesRoot, com::ClassLibraryKey(clsid));
    const auto bytes = key ? key->QueryValue("", 4096) : std::nullopt;
    if (!bytes) return false;
    com::ComponentLibrary library;
    std::string error;
    return com::SUCCEEDED(com::ComponentLibrary::Load(platform::TextFromValueBytes(*bytes), library, error)) &&
           library.Find<com::GetClassObjectFunction>(com::kGetClassObjectSymbol) != nullptr;
}

}  // namespace

std::filesystem::path OwnPlayerLibrary() { return platform::PathFromProgram(PELORINPR_PLAYER_FROM_PROGRAM); }

bool EnsurePlayerRegistered(const std::filesystem::path& library) {
    if (RegisteredPlayerLoads()) return true;
    if (library.empty() || com::FAILED(com::RegisterServer(library))) return false;
    return RegisteredPlayerLoads();
}

}  // namespace pelorinpr
