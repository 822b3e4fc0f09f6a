#include "converter/translation/plain_separated_list.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace brasswing {
namespace {

constexpr std::size_t kBlockSize = 1 << 16;
constexpr std::uint64_t kOnes = 0x0101010101010101;

bool IsSeparator(char c) { return c == ' ' || c == ','; }

// 0x80 in each byte of `x` that is zero, nothing in the others.
std::uint64_t ZeroBytes(std::uint64_t x) {
    constexpr std::uint64_t kLow = 0x7F * kOnes;
    return ~(((x & kLow) + kLow) | x | kLow);
}

// Copies `from` to `to` with each separator made a comma and the second byte
// of a two-byte one left out, which needs the bytes before.
class SeparatorRewrite {
public:
    // Returns the bytes written: at most `size`.
    std::size_t Run(const char* from, std::size_t size, char* to) {
        std::size_t in = 0;
        std::size_t out = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Eight bytes at a time; a word where two separators stand side by
            // side goes byte by byte.
            for (; in + 8 <= size; in += 8) {
                std::uint64_t word;
                std::memcpy(&word, from + in, sizeof word);
                const std::uint64_t spaces = ZeroBytes(word ^ ' ' * kOnes);
                const std::uint64_t separators = spaces | ZeroBytes(word ^ ',' * kOnes);
                if ((separators & separators << 8) != 0 || (m_afterSeparator && (separators & 0x80) != 0)) {
                    out += Bytes(from + in, 8, to + out);
                    continue;
                }
                word ^= (spaces >> 7) * (' ' ^ ',');
                std::memcpy(to + out, &word, sizeof word);
                out += 8;
                m_afterSeparator = separators >> 63 != 0;
            }
        }
        return out + Bytes(from + in, size - in, to + out);
    }

private:
    std::size_t Bytes(const char* from, std::size_t size, char* to) {
        std::size_t out = 0;
        for (std::size_t in = 0; in < size; ++in) {
            const bool separator = IsSeparator(from[in]);
            to[out] = separator ? ',' : from[in];
            out += !(separator && m_afterSeparator);
            m_afterSeparator = separator;
        }
        return out;
    }

    bool m_afterSeparator = false;
};

}  // namespace

void WritePlainSeparatedList(FileSink& out, std::string_view trimmed) {
    char block[kBlockSize];
    SeparatorRewrite rewrite;
    while (!trimmed.empty()) {
        const std::size_t chunk = std::min(trimmed.size(), kBlockSize);
        out.Put(std::string_view(block, rewrite.Run(trimmed.data(), chunk, block)));
        trimmed.remove_prefix(chunk);
    }
}

}  // namespace brasswing
