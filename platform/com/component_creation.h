#pragma once
// Creating component objects by class id or ProgID, through the classes
// root of the settings hive:
//   HKEY_CLASSES_ROOT\<ProgID>\CLSID                      (default) "{clsid}"
//   HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32        (default) "/absolute/path/library.so"
// The library exports DllGetClassObject (class_factory.h).

#include "platform/com/class_factory.h"
#include "platform/com/guid.h"
#include "platform/com/unknown.h"

#include <string>
#include <string_view>

namespace com {

// CO_E_CLASSSTRING when the ProgID is empty or not registered, or its class
// id is not one.
HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid);
// REGDB_E_CLASSNOTREG when the class has no library; CO_E_DLLNOTFOUND when
// the library path is relative or does not load; CO_E_ERRORINDLL when it has
// no DllGetClassObject; otherwise what that function returns.
HRESULT CoGetClassObject(REFCLSID clsid, REFIID iid, void** object);
// The first steps of CoGetClassObject, with its failures: loads the class's
// library and finds its DllGetClassObject, without asking it for anything.
HRESULT LoadClassServer(REFCLSID clsid, std::string& libraryPath, GetClassObjectFunction** getClassObject);
// The class's factory makes the object; `outer` must be null.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, REFIID iid, void** object);

// Why the last creation on this thread failed, in words a user can act on
// (what was missing, where it was looked for, why a library did not load);
// empty after a success.
const std::string& LastCreationError();

// Key paths under the classes root.
std::string ProgIdClassKey(std::string_view progId);
std::string ClassLibraryKey(REFCLSID clsid);

// The default text of a key under the classes root for this process alone,
// read before the hive's: a run that must leave the hive as it is still
// creates the classes it registers this way.
void SetProcessClassText(std::string_view keyPath, std::string text);

}  // namespace com
