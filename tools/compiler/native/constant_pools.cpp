/*
 * Interns strings, ints and doubles, giving equal values the same index. Indices start at 1, so a
 * new entry's index is the pool's size plus one, and a lookup that returns that number means the
 * value must be appended. Once Seal empties the lookup tables, entries can be read but not added.
 */
#include "constant_pools.h"

#include <bit>
#include <stdexcept>

namespace native {

namespace {

std::uint64_t HashBytes(std::string_view bytes) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    // Without the cast, a signed char above 0x7F would spread its sign into the upper bits.
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return MixBits(h);
}

}  // namespace

// An ABC pool is indexed by a u30.
void ConstantPools::CheckOpen(std::size_t size) const {
    // Checked before the lookup, so a sealed pool refuses even values it holds; with its tables
    // emptied it would add them twice.
    if (m_sealed) throw std::logic_error("an entry added to sealed constant pools");
    if (size >= (1u << 30) - 1) throw std::length_error("constant pool full");
}

void ConstantPools::Seal() {
    m_sealed = true;
    m_stringTable = {};
    m_intTable = {};
    m_doubleTable = {};
}

std::string_view ConstantPools::StringAt(std::uint32_t index) const {
    // Ends 2, 2 and 5 put string 3 at bytes 2 to 5 and make string 2 empty. Index 0 is not valid
    // here.
    const std::uint64_t begin = index == 1 ? 0 : m_stringEnds[index - 2];
    return std::string_view(m_stringBytes).substr(begin, m_stringEnds[index - 1] - begin);
}

std::uint32_t ConstantPools::String(std::string_view utf8) {
    CheckOpen(m_stringEnds.size());
    const auto fresh = static_cast<std::uint32_t>(m_stringEnds.size() + 1);
    const std::uint32_t index = m_stringTable.FindOrAdd(
        HashBytes(utf8), fresh, [&](std::uint32_t i) { return StringAt(i) == utf8; },
        [&](std::uint32_t i) { return HashBytes(StringAt(i)); });
    if (index == fresh) {
        m_stringBytes.append(utf8);
        m_stringEnds.push_back(m_stringBytes.size());
    }
    return index;
}

std::uint32_t ConstantPools::Int(std::int32_t value) {
    CheckOpen(m_ints.size());
    const auto fresh = static_cast<std::uint32_t>(m_ints.size() + 1);
    const std::uint32_t index = m_intTable.FindOrAdd(static_cast<std::uint32_t>(value), fresh);
    if (index == fresh) m_ints.push_back(value);
    return index;
}

std::uint32_t ConstantPools::Double(double value) {
    CheckOpen(m_doubles.size());
    const auto fresh = static_cast<std::uint32_t>(m_doubles.size() + 1);
    // By bit pattern: -0 and 0 are different entries.
    const std::uint32_t index = m_doubleTable.FindOrAdd(std::bit_cast<std::uint64_t>(value), fresh);
    if (index == fresh) m_doubles.push_back(value);
    return index;
}

}  // namespace native
