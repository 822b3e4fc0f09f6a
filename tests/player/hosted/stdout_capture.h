#pragma once
// Catches what the code under test writes to standard output or standard
// error (the descriptor and its stdio stream), for as long as it lives.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace testing_support {

class StdoutCapture {
public:
    explicit StdoutCapture(std::FILE* stream = stdout) : m_stream(stream), m_descriptor(::fileno(stream)) {
        std::fflush(m_stream);
        m_file = std::tmpfile();
        m_saved = ::dup(m_descriptor);
        if (m_file == nullptr || m_saved < 0 || ::dup2(::fileno(m_file), m_descriptor) < 0) {
            ADD_FAILURE() << "cannot catch the output";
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
        std::fflush(m_stream);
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
        std::fflush(m_stream);
        ::dup2(m_saved, m_descriptor);
        ::close(m_saved);
        m_saved = -1;
    }

    std::FILE* m_stream;
    int m_descriptor;
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

}  // namespace testing_support
