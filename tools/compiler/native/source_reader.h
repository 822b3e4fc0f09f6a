#pragma once
// Reads a source file front to back through a fixed buffer, so a scene of any
// size costs the same memory to read.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace native {

class SourceReader {
public:
    static constexpr int kEnd = -1;

    // The buffer is left uninitialised: a small source touches only its own pages.
    explicit SourceReader(std::FILE* file) : m_file(file), m_buffer(new char[kBufferSize]) {}

    int Peek() {
        if (m_pos == m_size && !Fill()) return kEnd;
        return static_cast<unsigned char>(m_buffer[m_pos]);
    }
    int Next() {
        const int c = Peek();
        if (c != kEnd) ++m_pos;
        return c;
    }
    // True and consumed when the next bytes are exactly `text`; otherwise
    // the source is not the expected shape anyway, so what was read is gone.
    bool Take(std::string_view text) {
        for (const char c : text) {
            if (Next() != static_cast<unsigned char>(c)) return false;
        }
        return true;
    }
    bool Failed() const { return m_failed; }

    // Consumes the bytes from here on that `accept` takes and returns them: a
    // view into the buffer, or `spill` holding them when they cross its end.
    template <typename Accept>
    std::string_view TakeWhile(Accept accept, std::string& spill) {
        std::size_t end = m_pos;
        while (end < m_size && accept(static_cast<unsigned char>(m_buffer[end]))) ++end;
        if (end < m_size) {
            const std::string_view run(m_buffer.get() + m_pos, end - m_pos);
            m_pos = end;
            return run;
        }
        spill.assign(m_buffer.get() + m_pos, end - m_pos);
        m_pos = end;
        while (Fill()) {
            end = 0;
            while (end < m_size && accept(static_cast<unsigned char>(m_buffer[end]))) ++end;
            spill.append(m_buffer.get(), end);
            m_pos = end;
            if (end < m_size) break;
        }
        return spill;
    }

private:
    bool Fill() {
        m_pos = 0;
        m_size = std::fread(m_buffer.get(), 1, kBufferSize, m_file);
        if (m_size == 0 && std::ferror(m_file)) m_failed = true;
        return m_size > 0;
    }

    static constexpr std::size_t kBufferSize = 1 << 20;

    std::FILE* m_file;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_size = 0;
    bool m_failed = false;
};

}  // namespace native
