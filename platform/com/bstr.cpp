/*
 * Allocates, frees and measures strings that carry their byte length in a 32-bit prefix just
 * before the first character; callers hold the pointer to the characters, and SysFreeString steps
 * back to the prefix to release the block.
 */
#include "bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace com {
namespace {

using LengthPrefix = std::uint32_t;

LengthPrefix* PrefixOf(BSTR text) { return reinterpret_cast<LengthPrefix*>(text) - 1; }

std::size_t LengthOf(LPCOLESTR text) {
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

}  // namespace

BSTR SysAllocStringLen(LPCOLESTR text, UINT length) {
    // The byte length must fit the 32-bit prefix.
    if (length > (std::numeric_limits<LengthPrefix>::max() - sizeof(OLECHAR)) / sizeof(OLECHAR)) return nullptr;
    const std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
    // Prefix, characters and terminator: with two-byte characters, length 3 takes 4 + 6 + 2 = 12
    // bytes, of which the prefix records 6.
    auto* prefix = static_cast<LengthPrefix*>(std::malloc(sizeof(LengthPrefix) + bytes + sizeof(OLECHAR)));
    if (prefix == nullptr) return nullptr;
    *prefix = static_cast<LengthPrefix>(bytes);
    auto* characters = reinterpret_cast<BSTR>(prefix + 1);
    if (text != nullptr) {
        std::memcpy(characters, text, bytes);
    } else {
        std::memset(characters, 0, bytes);
    }
    characters[length] = 0;
    return characters;
}

BSTR SysAllocString(LPCOLESTR text) {
    if (text == nullptr) return nullptr;
    const std::size_t length = LengthOf(text);
    if (length > std::numeric_limits<UINT>::max()) return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(length));
}

void SysFreeString(BSTR text) {
    if (text != nullptr) std::free(PrefixOf(text));
}

// Read from the prefix, not by scanning, so embedded zero characters count.
UINT SysStringLen(BSTR text) { return text == nullptr ? 0 : *PrefixOf(text) / sizeof(OLECHAR); }

}  // namespace com
