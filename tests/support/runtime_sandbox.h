#pragma once

#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

// Points XDG_RUNTIME_DIR, where command endpoints live, at a private
// temporary folder for the lifetime of a test.
class RuntimeSandbox {
public:
    RuntimeSandbox() {
        if (const char* previous = std::getenv("XDG_RUNTIME_DIR")) m_previous = previous;
        ::setenv("XDG_RUNTIME_DIR", m_dir.Path().c_str(), 1);
    }
    ~RuntimeSandbox() {
        if (m_previous) {
            ::setenv("XDG_RUNTIME_DIR", m_previous->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }
    const std::filesystem::path& Path() const { return m_dir.Path(); }
    std::filesystem::path EndpointFolder() const { return m_dir.Path() / "pelorin"; }

private:
    TempDir m_dir;
    std::optional<std::string> m_previous;
};

}  // namespace testing_support
