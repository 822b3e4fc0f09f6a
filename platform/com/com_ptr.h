#pragma once
// A pointer that holds one reference to an interface and gives it up when it
// is reset, reassigned or destroyed. `T` names its interface id as T::kIid.

#include "platform/com/unknown.h"

#include <cstddef>
#include <utility>

namespace com {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a reference of its own.
    explicit ComPtr(T* object) : m_object(object) {
        if (m_object != nullptr) m_object->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_object) {}
    ComPtr(ComPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    // Null first, then the release: whatever the release sets off finds the
    // pointer already empty.
    void Reset() {
        if (T* object = std::exchange(m_object, nullptr)) object->Release();
    }

    // The slot an out-parameter fills; what was held is released first, and
    // the reference the callee puts there becomes this pointer's.
    T** Receive() {
        Reset();
        return &m_object;
    }
    void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

    // Asks the object for another interface; `out` holds what it gave back.
    template <class U>
    HRESULT As(ComPtr<U>& out) const {
        if (m_object == nullptr) {
            out.Reset();
            return E_POINTER;
        }
        return m_object->QueryInterface(U::kIid, out.ReceiveVoid());
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

}  // namespace com
