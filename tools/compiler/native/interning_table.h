#pragma once
// An open-addressing set of pool indices: 4 bytes a slot, so interning the
// millions of distinct numbers of a large scene costs little beside the pool
// itself. The pool hashes and compares its own entries.

#include <cstdint>
#include <vector>

namespace native {

class InterningTable {
public:
    // Returns the stored index whose entry `isProbe` accepts, or stores
    // `fresh` and returns it. `hashOf(index)` must give a stored entry's hash,
    // which the table needs when it grows.
    template <typename IsProbe, typename HashOf>
    std::uint32_t FindOrAdd(std::uint64_t hash, std::uint32_t fresh, IsProbe isProbe, HashOf hashOf) {
        if ((m_used + 1) * 2 > m_slots.size()) Grow(hashOf);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint32_t slot = m_slots[i];
            if (slot == kEmpty) {
                m_slots[i] = fresh;
                ++m_used;
                return fresh;
            }
            if (isProbe(slot)) return slot;
        }
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

    template <typename HashOf>
    void Grow(HashOf hashOf) {
        std::vector<std::uint32_t> slots(m_slots.empty() ? 1024 : m_slots.size() * 2, kEmpty);
        const std::size_t mask = slots.size() - 1;
        for (const std::uint32_t index : m_slots) {
            if (index == kEmpty) continue;
            std::size_t j = hashOf(index) & mask;
            while (slots[j] != kEmpty) j = (j + 1) & mask;
            slots[j] = index;
        }
        m_slots.swap(slots);
    }

    std::vector<std::uint32_t> m_slots;
    std::size_t m_used = 0;
};

// A 64-bit mix with good low bits, for keys that are already numbers.
inline std::uint64_t MixBits(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    x ^= x >> 33;
    return x;
}

}  // namespace native
