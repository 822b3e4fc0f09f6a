#pragma once
// Catches what the code under test writes to standard output (file
// descriptor 1, through stdio), for as long as it lives.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace testing_support {

class StdoutCapture {
public:
    StdoutCapture() {
        std::fflush(stdout);
        m_file = std::tmpfile();
        m_saved = ::dup(STDOUT_FILENO);
        if (m_file == nullptr || m_saved < 0 || ::dup2(::fileno(m_file), STDOUT_FILENO) < 0) {
            ADD_FAILURE() << "cannot catch standard output";
        }
    }
    ~StdoutCapture() {
        Restore();
        if (m_file != nullptr) std::fclose(m_file);
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Everything written so far; standard output is the test's again, so
    // the test's own messages show.
    std::string Text() {
        Restore();
        return Peek();
    }

    // Everything written so far, while the capture goes on.
    std::string Peek() const {
        std::string text;
        if (m_file == nullptr) return text;
        std::fflush(stdout);
        // Read by offset: the descriptor's own position is where the next
        // write lands.
        char block[512];
        for (ssize_t n; (n = ::pread(::fileno(m_file), block, sizeof block, static_cast<off_t>(text.size()))) > 0;) {
            text.append(block, static_cast<std::size_t>(n));
        }
        return text;
    }

private:
    void Restore() {
        if (m_saved < 0) return;
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

}  // namespace testing_support
