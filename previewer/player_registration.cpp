#include "player_registration.h"

#include "platform/com/class_factory.h"
#include "platform/com/component_creation.h"
#include "platform/com/component_registration.h"
#include "platform/install_layout.h"
#include "player/player_interfaces.h"

namespace pelorinpr {
namespace {

bool PlayerLoads() {
    com::CLSID clsid{};
    if (com::FAILED(com::CLSIDFromProgID(player::kPlayerProgId, &clsid))) return false;
    com::IClassFactory* factory = nullptr;
    if (com::FAILED(com::CoGetClassObject(clsid, com::IID_IClassFactory, reinterpret_cast<void**>(&factory)))) {
        return false;
    }
    factory->Release();
    return true;
}

}  // namespace

std::filesystem::path OwnPlayerLibrary() { return platform::PathFromProgram(PELORINPR_PLAYER_FROM_PROGRAM); }

bool EnsurePlayerRegistered(const std::filesystem::path& library) {
    if (PlayerLoads()) return true;
    if (library.empty() || com::FAILED(com::RegisterServer(library))) return false;
    return PlayerLoads();
}

}  // namespace pelorinpr
