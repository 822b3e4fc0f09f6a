#pragma once
// Registration of component classes in the classes root of the settings hive,
// as a set-up step does it once for each component library: the library
// lists its classes (DllGetClassRegistrations) and each gets the keys that
// creation by ProgID reads (component_creation.h), plus
//   HKEY_CLASSES_ROOT\<ProgID>                 (default) description
//   HKEY_CLASSES_ROOT\CLSID\{clsid}            (default) description
//   HKEY_CLASSES_ROOT\CLSID\{clsid}\ProgID     (default) ProgID

#include "platform/com/class_factory.h"

#include <filesystem>
#include <string>

namespace com {

// Where a registration goes: into the hive, for every later run, or for
// this process alone (creation reads it before the hive), the hive untouched.
enum class RegistrationScope { Hive, ThisProcess };

// Loads the library at the absolute path and registers every class it lists.
// E_INVALIDARG for a relative path, CO_E_DLLNOTFOUND when it does not load,
// CO_E_ERRORINDLL when it lists no classes, E_FAIL when the hive cannot be
// written.
HRESULT RegisterServer(const std::filesystem::path& library, RegistrationScope scope = RegistrationScope::Hive);

// Writes the keys of one class served by the library at `libraryPath`.
HRESULT RegisterClassKeys(const ClassRegistration& registration, const std::string& libraryPath,
                          RegistrationScope scope = RegistrationScope::Hive);

}  // namespace com
