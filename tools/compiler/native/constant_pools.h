#pragma once
// The ABC constant pools the class needs: strings, 32-bit integers and
// doubles, each entry stored once. Index 0 of every pool is the implicit
// entry, so stored entries count from 1.

#include "interning_table.h"
#include "number_interning_table.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace native {

class ConstantPools {
public:
    std::uint32_t String(std::string_view utf8);
    std::uint32_t Int(std::int32_t value);
    std::uint32_t Double(double value);
    // Ahead of Int or Double for the same value: the lookup then waits less on memory.
    void PrefetchInt(std::int32_t value) const { m_intTable.Prefetch(static_cast<std::uint32_t>(value)); }
    void PrefetchDouble(double value) const { m_doubleTable.Prefetch(std::bit_cast<std::uint64_t>(value)); }

    // Frees the lookup tables once every entry is in: the SWF's buffers then
    // take over their memory. No entry may be added after it.
    void Seal();

    std::size_t StringCount() const { return m_stringEnds.size(); }
    std::string_view StringAt(std::uint32_t index) const;  // index from 1
    const std::vector<std::int32_t>& Ints() const { return m_ints; }
    const std::vector<double>& Doubles() const { return m_doubles; }

private:
    void CheckOpen(std::size_t size) const;

    bool m_sealed = false;
    std::string m_stringBytes;
    std::vector<std::uint64_t> m_stringEnds;
    std::vector<std::int32_t> m_ints;
    std::vector<double> m_doubles;
    InterningTable m_stringTable;
    NumberInterningTable<std::uint32_t> m_intTable;
    NumberInterningTable<std::uint64_t> m_doubleTable;
};

}  // namespace native
