// The component library's entry points: its class factory and the list of
// its classes for registration.

#include "recording_class.h"
#include "recording_control.h"

#include "platform/com/class_factory.h"
#include "player/interfaces.h"

#include <iterator>
#include <type_traits>

namespace recording {
namespace {

class RecordingFactory final : public RecordingCom<com::IClassFactory> {
public:
    RecordingFactory() : RecordingCom("factory") {}

    void* Find(com::REFIID iid) override {
        // The cast comes before the conversion to void*, because the caller uses the result as an
        // IClassFactory and the class has a second base.
        return IsOneOf<com::IUnknown, com::IClassFactory>(iid) ? static_cast<com::IClassFactory*>(this) : nullptr;
    }

    com::HRESULT CreateInstance(com::IUnknown* outer, com::REFIID iid, void** object) override {
        // Recorded before the arguments are checked, so a refused call shows too, as in "factory/1
        // CreateInstance(null, IDispatch)". The outcome is arranged under "factory
        // CreateInstance".
        const Outcome outcome =
            RecordCall("CreateInstance", 0, std::string(outer != nullptr ? "outer" : "null") + ", " + InterfaceName(iid));
        if (object == nullptr) return com::E_POINTER;
        *object = nullptr;
        if (outer != nullptr) return com::CLASS_E_NOAGGREGATION;
        if (outcome == Outcome::Failure) return com::E_FAIL;
        // The control starts with one reference and Find adds none, so on success that first
        // reference becomes the caller's.
        auto* control = new RecordingControl;
        *object = control->Find(iid);
        if (*object == nullptr) {
            // Gives up the first reference, taking the count from 1 to 0. The record shows
            // "destroyed" but no "Release", since the host made no such call.
            control->ReleaseInternalReference();
            return com::E_NOINTERFACE;
        }
        return com::S_OK;
    }

    // Keeps no lock count; the lock shows in the record alone, as "LockServer(1)".
    com::HRESULT LockServer(com::BOOL lock) override { return Status(RecordCall("LockServer", 0, std::to_string(lock))); }
};

const com::ClassRegistration kClasses[] = {
    {kRecordingClsid, player::kPlayerProgId, "Recording test component"},
};

}  // namespace
}  // namespace recording

extern "C" com::HRESULT DllGetClassObject(com::REFCLSID clsid, com::REFIID iid, void** object) {
    if (object == nullptr) return com::E_POINTER;
    *object = nullptr;
    if (clsid != recording::kRecordingClsid) return com::CLASS_E_CLASSNOTAVAILABLE;
    // Every accepted request gets a factory of its own, numbered "factory/1", "factory/2" and so
    // on, whose first reference passes to the caller.
    auto* factory = new recording::RecordingFactory;
    *object = factory->Find(iid);
    if (*object == nullptr) {
        factory->ReleaseInternalReference();
        return com::E_NOINTERFACE;
    }
    return com::S_OK;
}

// The table is static, so the caller must not free it. A null count is allowed and leaves the
// length unreported.
extern "C" const com::ClassRegistration* DllGetClassRegistrations(com::UINT* count) {
    if (count != nullptr) *count = static_cast<com::UINT>(std::size(recording::kClasses));
    return recording::kClasses;
}

// C linkage keeps no parameter types in the symbol, so a signature that drifts from the declared
// function type has to be caught here, at compile time.
static_assert(std::is_same_v<decltype(DllGetClassObject), com::GetClassObjectFunction>);
static_assert(std::is_same_v<decltype(DllGetClassRegistrations), com::GetClassRegistrationsFunction>);
