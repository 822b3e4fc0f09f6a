#pragma once
// Byte encodings of the ABC format.

#include <cstddef>
#include <cstdint>
#include <string>

namespace native {

// u30 and u32 alike: 7 bits a byte, low bits first; at most 5 bytes at
// `out`, and returns how many.
inline std::size_t VarU32(char* out, std::uint32_t value) {
    std::size_t n = 0;
    while (value >= 0x80) {
        out[n++] = static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out[n++] = static_cast<char>(value);
    return n;
}

inline void PutVarU32(std::string& out, std::uint32_t value) {
    char bytes[5];
    out.append(bytes, VarU32(bytes, value));
}

// s32: the two's complement bits as a u32, so a negative value takes 5 bytes.
inline void PutVarS32(std::string& out, std::int32_t value) { PutVarU32(out, static_cast<std::uint32_t>(value)); }

inline void PutU16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

inline void PutU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

}  // namespace native
