#pragma once
// An open-addressing set of pool indices, each slot 8 bytes: the index and
// 32 bits of its entry's hash, so a probe rarely has to look at the pool
// itself. The pool hashes and compares its own entries (strings; numbers,
// which fit in a slot, have a table of their own).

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
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = m_slots[i];
            if (slot == kEmpty) {
                m_slots[i] = Slot(fresh, tag);
                ++m_used;
                return fresh;
            }
            const auto index = static_cast<std::uint32_t>(slot);
            if (slot >> 32 == tag && isProbe(index)) return index;
        }
    }

private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

    static std::uint64_t Slot(std::uint32_t index, std::uint32_t tag) {
        return static_cast<std::uint64_t>(tag) << 32 | index;
    }

    template <typename HashOf>
    void Grow(HashOf hashOf) {
        std::vector<std::uint64_t> slots(m_slots.empty() ? 1024 : m_slots.size() * 2, kEmpty);
        const std::size_t mask = slots.size() - 1;
        for (const std::uint64_t slot : m_slots) {
            if (slot == kEmpty) continue;
            const std::uint64_t hash = hashOf(static_cast<std::uint32_t>(slot));
            std::size_t j = hash & mask;
            while (slots[j] != kEmpty) j = (j + 1) & mask;
            slots[j] = slot;
        }
        m_slots.swap(slots);
    }

    std::vector<std::uint64_t> m_slots;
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
