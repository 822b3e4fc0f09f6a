/*
 * Writes the default texts that creation later looks up. RegisterServer loads a library, asks it
 * for its class list and passes each entry to RegisterClassKeys, which writes that class's keys
 * through SetDefaultText into the hive or the process table, as the scope says.
 */
#include "component_registration.h"

#include "platform/com/component_creation.h"
#include "platform/com/component_library.h"

#include "platform/settings_hive.h"

namespace com {
namespace {

// Text values are stored with their terminating zero.
bool SetDefaultText(const std::string& keyPath, const std::string& text, RegistrationScope scope) {
    // Stored without the added zero, since lookups return this table's text as it stands.
    if (scope == RegistrationScope::ThisProcess) {
        SetProcessClassText(keyPath, text);
        return true;
    }
    const auto key = platform::HiveKey::Create(platform::HiveRoot::ClassesRoot, keyPath);
    return key && key->SetValue("", text + '\0');
}

}  // namespace

HRESULT RegisterClassKeys(const ClassRegistration& registration, const std::string& libraryPath,
                          RegistrationScope scope) {
    // Null fields become empty text, as a std::string cannot be built from null.
    const std::string progId = registration.progId != nullptr ? registration.progId : "";
    const std::string description = registration.description != nullptr ? registration.description : "";
    const std::string clsid = GuidToString(registration.clsid);
    const std::string classKey = "CLSID\\" + clsid;
    // The chain stops at the first failed write; keys written before it stay.
    bool written = SetDefaultText(classKey, description, scope) &&
                   SetDefaultText(ClassLibraryKey(registration.clsid), libraryPath, scope);
    // A class without a ProgID gets only its two CLSID keys and is created by class id.
    if (written && !progId.empty()) {
        written = SetDefaultText(progId, description, scope) && SetDefaultText(ProgIdClassKey(progId), clsid, scope) &&
                  SetDefaultText(classKey + "\\ProgID", progId, scope);
    }
    return written ? S_OK : E_FAIL;
}

HRESULT RegisterServer(const std::filesystem::path& library, RegistrationScope scope) {
    if (!library.is_absolute()) return E_INVALIDARG;
    const std::string path = library.string();
    ComponentLibrary loaded;
    std::string loadError;
    if (const HRESULT status = ComponentLibrary::Load(path, loaded, loadError); FAILED(status)) return status;
    auto* listClasses = loaded.Find<GetClassRegistrationsFunction>(kGetClassRegistrationsSymbol);
    if (listClasses == nullptr) return CO_E_ERRORINDLL;
    UINT count = 0;
    const ClassRegistration* classes = listClasses(&count);
    if (classes == nullptr || count == 0) return CO_E_ERRORINDLL;
    // Classes registered before a failing one stay registered.
    for (UINT i = 0; i < count; ++i) {
        if (const HRESULT status = RegisterClassKeys(classes[i], path, scope); FAILED(status)) return status;
    }
    return S_OK;
}

}  // namespace com
