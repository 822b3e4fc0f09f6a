#pragma once

#include "tests/support/temp_dir.h"

#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// A stand-in for the compiler front end: it logs its working folder and
// arguments, fails on a missing source or one holding COMPILE_ERROR, and
// otherwise writes NAME.swf beside NAME.as.
class FakeCompiler {
public:
    explicit FakeCompiler(const TempDir& dir) : m_path(dir / "bin-fake/mxmlc"), m_log(dir / "bin-fake/compiler.log") {
        std::filesystem::create_directories(dir.Path() / "bin-fake");
        WriteFile(m_path, R"(#!/bin/sh
{ printf 'cwd=%s\n' "$PWD"; for a in "$0" "$@"; do printf 'arg=%s\n' "$a"; done; } >> "$(dirname "$0")/compiler.log"
src="$2"
[ -f "$src" ] || exit 1
grep -q COMPILE_ERROR "$src" && exit 1
printf FWS > "${src%.as}.swf"
)");
        ::chmod(m_path.c_str(), 0755);
    }

    const std::string& Path() const { return m_path; }
    // Each run as "cwd=...", "arg=..." lines.
    std::string Log() const { return ReadFile(m_log); }
    void ClearLog() const { WriteFile(m_log, ""); }

private:
    std::string m_path;
    std::string m_log;
};

}  // namespace testing_support
