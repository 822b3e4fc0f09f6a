#pragma once
// Byte encodings of the ABC format.

#include <cstdint>
#include <string>

namespace native {

// u30 and u32 alike: 7 bits a byte, low bits first.
inline void PutVarU32(std::string& out, std::uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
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
