/*
 * Converts a GUID to its braced text and back. GuidFromString checks length, braces and dashes
 * first, so that ReadHex can index the text without bounds checks of its own; each digit then goes
 * through HexValue, which gives -1 for a non-digit.
 */
#include "guid.h"

#include <cstdio>

namespace com {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `digits` hexadecimal digits at `at`; nullopt when any is not one.
std::optional<std::uint32_t> ReadHex(std::string_view text, std::size_t at, std::size_t digits) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int digit = HexValue(text[at + i]);
        if (digit < 0) return std::nullopt;
        // Eight digits, the most asked for here, fill the 32 bits exactly; "1F" gives 1 * 16 + 15
        // = 31.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

}  // namespace

std::string GuidToString(const GUID& guid) {
    // 38 characters and the terminating zero.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1,
                  guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                  guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

std::optional<GUID> GuidFromString(std::string_view text) {
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}: 38 characters.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
    for (const std::size_t dash : {9u, 14u, 19u, 24u}) {
        if (text[dash] != '-') return std::nullopt;
    }
    const auto data1 = ReadHex(text, 1, 8);
    const auto data2 = ReadHex(text, 10, 4);
    const auto data3 = ReadHex(text, 15, 4);
    if (!data1 || !data2 || !data3) return std::nullopt;
    // Four digits give at most 0xFFFF, so the casts lose nothing.
    GUID guid{*data1, static_cast<std::uint16_t>(*data2), static_cast<std::uint16_t>(*data3), {}};
    // Where each byte's two digits start; the step from 22 to 25 skips the dash at 24.
    static constexpr std::size_t kByteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (std::size_t i = 0; i < 8; ++i) {
        const auto byte = ReadHex(text, kByteAt[i], 2);
        if (!byte) return std::nullopt;
        guid.Data4[i] = static_cast<std::uint8_t>(*byte);
    }
    return guid;
}

}  // namespace com
