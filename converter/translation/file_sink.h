#pragma once
// Byte output of the scene literal into the job's open source file.

#include <cstdio>
#include <string_view>

namespace brasswing {

class FileSink {
public:
    explicit FileSink(std::FILE* file) : m_file(file) {}

    // Values are written byte by byte; the unlocked form keeps that cheap.
    void Put(char c) { putc_unlocked(c, m_file); }
    void Put(std::string_view text) {
        if (!text.empty()) std::fwrite(text.data(), 1, text.size(), m_file);
    }

private:
    std::FILE* m_file;
};

}  // namespace brasswing
