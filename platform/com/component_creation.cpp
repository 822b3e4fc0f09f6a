#include "component_creation.h"

#include "platform/com/class_factory.h"
#include "platform/com/com_ptr.h"
#include "platform/com/component_library.h"

#include "platform/settings_hive.h"

#include <optional>

namespace com {
namespace {

// Longer than any class id text or library path the hive should hold.
constexpr std::size_t kMaxValueBytes = 4096;

std::optional<std::string> ReadDefaultText(std::string_view keyPath) {
    const auto key = platform::HiveKey::Open(platform::HiveRoot::ClassesRoot, keyPath);
    if (!key) return std::nullopt;
    const auto bytes = key->QueryValue("", kMaxValueBytes);
    if (!bytes) return std::nullopt;
    return platform::TextFromValueBytes(*bytes);
}

}  // namespace

std::string ProgIdClassKey(std::string_view progId) { return std::string(progId) + "\\CLSID"; }

std::string ClassLibraryKey(REFCLSID clsid) { return "CLSID\\" + GuidToString(clsid) + "\\InprocServer32"; }

HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid) {
    if (clsid == nullptr) return E_POINTER;
    *clsid = IID_NULL;
    if (progId.empty()) return CO_E_CLASSSTRING;
    const auto text = ReadDefaultText(ProgIdClassKey(progId));
    if (!text) return CO_E_CLASSSTRING;
    const auto parsed = GuidFromString(*text);
    if (!parsed) return CO_E_CLASSSTRING;
    *clsid = *parsed;
    return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    const auto path = ReadDefaultText(ClassLibraryKey(clsid));
    if (!path) return REGDB_E_CLASSNOTREG;
    ComponentLibrary library;
    if (const HRESULT status = ComponentLibrary::Load(*path, library); FAILED(status)) return status;
    auto* getClassObject = library.Find<GetClassObjectFunction>(kGetClassObjectSymbol);
    if (getClassObject == nullptr) return CO_E_ERRORINDLL;
    return getClassObject(clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    ComPtr<IClassFactory> factory;
    if (const HRESULT status = CoGetClassObject(clsid, IID_IClassFactory, factory.ReceiveVoid()); FAILED(status)) {
        return status;
    }
    if (!factory) return E_UNEXPECTED;
    return factory->CreateInstance(outer, iid, object);
}

}  // namespace com
