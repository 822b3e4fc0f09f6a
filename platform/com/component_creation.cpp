/*
 * Turns a ProgID into a class id and a class id into an object. Both lookups read text through
 * ReadDefaultText, which asks this process's own table before the settings hive. CoCreateInstance
 * goes through CoGetClassObject, which uses LoadClassServer to load the library and find its entry
 * point, then asks the factory it got for the object. Lookup, load and factory failures leave a
 * reason in a per-thread string that LastCreationError returns.
 */
#include "component_creation.h"

#include "platform/com/class_factory.h"
#include "platform/com/com_ptr.h"
#include "platform/com/component_library.h"

#include "platform/settings_hive.h"

#include <map>
#include <mutex>
#include <optional>

namespace com {
namespace {

thread_local std::string t_lastCreationError;

// Stores the reason and hands the status back, so a failing branch can record and return in one
// statement.
HRESULT CreationFailed(HRESULT status, std::string reason) {
    t_lastCreationError = std::move(reason);
    return status;
}

std::string HiveText() { return " (settings hive " + platform::HiveLocation().string() + ")"; }

// Longer than any class id text or library path the hive should hold.
constexpr std::size_t kMaxValueBytes = 4096;

// Guarded: creation may be asked from any thread.
std::mutex g_processTextsLock;
// The transparent comparison lets find take a string_view without building a string. Paths match
// exactly, letter case included.
std::map<std::string, std::string, std::less<>> g_processTexts;

std::optional<std::string> ReadDefaultText(std::string_view keyPath) {
    {
        // Held for the table lookup alone: the returned text is copied under the lock, and the
        // hive is read after its release.
        const std::lock_guard lock(g_processTextsLock);
        if (const auto own = g_processTexts.find(keyPath); own != g_processTexts.end()) return own->second;
    }
    const auto key = platform::HiveKey::Open(platform::HiveRoot::ClassesRoot, keyPath);
    if (!key) return std::nullopt;
    const auto bytes = key->QueryValue("", kMaxValueBytes);
    if (!bytes) return std::nullopt;
    return platform::TextFromValueBytes(*bytes);
}

}  // namespace

// A reference to the calling thread's own string, which its next creation may overwrite; copy it
// to keep it.
const std::string& LastCreationError() { return t_lastCreationError; }

std::string ProgIdClassKey(std::string_view progId) { return std::string(progId) + "\\CLSID"; }

std::string ClassLibraryKey(REFCLSID clsid) { return "CLSID\\" + GuidToString(clsid) + "\\InprocServer32"; }

void SetProcessClassText(std::string_view keyPath, std::string text) {
    const std::lock_guard lock(g_processTextsLock);
    g_processTexts.insert_or_assign(std::string(keyPath), std::move(text));
}

HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid) {
    if (clsid == nullptr) return E_POINTER;
    *clsid = IID_NULL;
    if (progId.empty()) return CreationFailed(CO_E_CLASSSTRING, "no component named");
    const auto text = ReadDefaultText(ProgIdClassKey(progId));
    if (!text) return CreationFailed(CO_E_CLASSSTRING, std::string(progId) + " is not registered" + HiveText());
    const auto parsed = GuidFromString(*text);
    if (!parsed) {
        return CreationFailed(CO_E_CLASSSTRING,
                              std::string(progId) + " is registered with no valid class id" + HiveText());
    }
    *clsid = *parsed;
    t_lastCreationError.clear();
    return S_OK;
}

HRESULT LoadClassServer(REFCLSID clsid, std::string& libraryPath, GetClassObjectFunction** getClassObject) {
    *getClassObject = nullptr;
    const auto path = ReadDefaultText(ClassLibraryKey(clsid));
    if (!path) {
        return CreationFailed(REGDB_E_CLASSNOTREG, "class " + GuidToString(clsid) + " has no library" + HiveText());
    }
    // The handle wrapper has no destructor that unloads, so the function found below stays valid
    // after this local is gone.
    ComponentLibrary library;
    std::string loadError;
    if (const HRESULT status = ComponentLibrary::Load(*path, library, loadError); FAILED(status)) {
        return CreationFailed(status, "cannot load " + *path + ": " + loadError);
    }
    *getClassObject = library.Find<GetClassObjectFunction>(kGetClassObjectSymbol);
    if (*getClassObject == nullptr) {
        return CreationFailed(CO_E_ERRORINDLL, *path + " is no component library (no " +
                                                   std::string(kGetClassObjectSymbol) + ")");
    }
    // Set on success alone; after a failure the caller's path is as it was.
    libraryPath = *path;
    return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    std::string path;
    GetClassObjectFunction* getClassObject = nullptr;
    // The reason is already recorded; writing another here would hide the more exact one.
    if (const HRESULT status = LoadClassServer(clsid, path, &getClassObject); FAILED(status)) return status;
    const HRESULT status = getClassObject(clsid, iid, object);
    if (FAILED(status)) return CreationFailed(status, path + " refused to make the class " + GuidToString(clsid));
    t_lastCreationError.clear();
    return status;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    ComPtr<IClassFactory> factory;
    if (const HRESULT status = CoGetClassObject(clsid, IID_IClassFactory, factory.ReceiveVoid()); FAILED(status)) {
        return status;
    }
    // A library can report success and still hand back null, which must not be called through.
    if (!factory) return CreationFailed(E_UNEXPECTED, "the class " + GuidToString(clsid) + " gave no factory");
    const HRESULT status = factory->CreateInstance(outer, iid, object);
    if (FAILED(status)) return CreationFailed(status, "the class " + GuidToString(clsid) + " refused to make an object");
    return status;
}

}  // namespace com
