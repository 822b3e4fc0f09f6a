#pragma once
// Loading the shared library that serves a component class. Only absolute
// paths are loaded, so no search path decides which file runs. A library
// stays loaded for the life of the process: objects made by it can outlive
// every caller that knew where they came from.

#include "platform/com/com_types.h"

#include <string>

namespace com {

class ComponentLibrary {
public:
    // CO_E_DLLNOTFOUND for a relative path or one that does not load, with
    // the loader's reason in `error`.
    static HRESULT Load(const std::string& path, ComponentLibrary& library, std::string& error);

    // The exported function of that name; null when there is none.
    template <class Function>
    Function* Find(const char* symbol) const {
        return reinterpret_cast<Function*>(FindSymbol(symbol));
    }

private:
    void* FindSymbol(const char* symbol) const;

    void* m_handle = nullptr;
};

}  // namespace com
