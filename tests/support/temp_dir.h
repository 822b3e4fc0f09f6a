/*
 * Gives tests private folders and whole-file reading and writing. Failing to create a folder is
 * recorded as a test failure. A folder lives as long as its TempDir, and HiveSandbox holds one to
 * back an environment variable.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace testing_support {

// A fresh folder, removed with everything in it when the test ends.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "x3dtools-test-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so `pattern` holds the real folder name
        // afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code error;
        // The error_code overload reports a failed removal through `error` instead of throwing
        // from a destructor.
        std::filesystem::remove_all(m_path, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(std::string_view name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, with no test failure.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points the settings hive at a temporary folder for the lifetime of a test.
class HiveSandbox {
public:
    HiveSandbox() { ::setenv("PELORIN_HIVE", m_dir.Path().c_str(), 1); }
    ~HiveSandbox() { ::unsetenv("PELORIN_HIVE"); }
    const std::filesystem::path& Path() const { return m_dir.Path(); }

private:
    TempDir m_dir;
};

}  // namespace testing_support
