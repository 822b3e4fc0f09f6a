#include "component_library.h"

#include <dlfcn.h>

namespace com {

HRESULT ComponentLibrary::Load(const std::string& path, ComponentLibrary& library, std::string& error) {
    if (path.empty() || path.front() != '/') {
        error = "the path is not absolute";
        return CO_E_DLLNOTFOUND;
    }
    // Unresolved symbols fail here rather than at some later call; the
    // library's symbols stay its own.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        error = reason != nullptr ? reason : "it does not load";
        return CO_E_DLLNOTFOUND;
    }
    library.m_handle = handle;
    return S_OK;
}

void* ComponentLibrary::FindSymbol(const char* symbol) const {
    return m_handle == nullptr ? nullptr : ::dlsym(m_handle, symbol);
}

}  // namespace com
