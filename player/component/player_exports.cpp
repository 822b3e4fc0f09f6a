// The component library's entry points: the class factory of the player
// control and the list of its classes for registration.

#include "player_class.h"
#include "player_control.h"

#include "platform/com/class_factory.h"
#include "player/interfaces.h"

#include <iterator>
#include <type_traits>

namespace player {
namespace {

class PlayerFactory final : public ComObject<com::IClassFactory> {
public:
    void* Find(com::REFIID iid) override {
        return iid == com::IID_IUnknown || iid == com::IID_IClassFactory ? static_cast<com::IClassFactory*>(this)
                                                                         : nullptr;
    }

    // The new control starts with one reference. QueryInterface adds the caller's and Release
    // drops the first, so on success the caller alone holds the control; with an unsupported iid
    // the Release destroys it.
    com::HRESULT CreateInstance(com::IUnknown* outer, com::REFIID iid, void** object) override {
        if (object == nullptr) return com::E_POINTER;
        *object = nullptr;
        if (outer != nullptr) return com::CLASS_E_NOAGGREGATION;
        auto* control = new PlayerControl;
        const com::HRESULT status = control->QueryInterface(iid, object);
        control->Release();
        return status;
    }

    // Keeps no count: locking and unlocking both just succeed.
    com::HRESULT LockServer(com::BOOL) override { return com::S_OK; }
};

const com::ClassRegistration kClasses[] = {
    {kPlayerControlClsid, kPlayerProgId, "X3D player (X_ITE in WebKitGTK)"},
};

}  // namespace
}  // namespace player

extern "C" com::HRESULT DllGetClassObject(com::REFCLSID clsid, com::REFIID iid, void** object) {
    if (object == nullptr) return com::E_POINTER;
    *object = nullptr;
    // The factory makes PlayerControl only, so a class added to kClasses needs its own branch here
    // as well.
    if (clsid != player::kPlayerControlClsid) return com::CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new player::PlayerFactory;
    const com::HRESULT status = factory->QueryInterface(iid, object);
    factory->Release();
    return status;
}

// The table is static, so the caller must not free it; a null count is allowed and leaves the
// length untold.
extern "C" const com::ClassRegistration* DllGetClassRegistrations(com::UINT* count) {
    if (count != nullptr) *count = static_cast<com::UINT>(std::size(player::kClasses));
    return player::kClasses;
}

// Names declared extern "C" carry no parameter types, so the linker would not notice a changed
// signature; these checks stop the build instead.
static_assert(std::is_same_v<decltype(DllGetClassObject), com::GetClassObjectFunction>);
static_assert(std::is_same_v<decltype(DllGetClassRegistrations), com::GetClassRegistrationsFunction>);
