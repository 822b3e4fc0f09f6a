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
    // Most texts are a few bytes (names, punctuation, short numbers): they
    // go byte by byte, which costs less than a call of fwrite.
    void Put(std::string_view text) {
        if (text.size() < kShortText) {
            for (char c : text) putc_unlocked(c, m_file);
        } else {
            fwrite_unlocked(text.data(), 1, text.size(), m_file);
        }
    }

private:
    static constexpr std::size_t kShortText = 32;

    std::FILE* m_file;
};

}  // namespace brasswing
