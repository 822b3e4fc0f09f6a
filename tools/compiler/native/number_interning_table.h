#pragma once
// An open-addressing map from a number's bit pattern to its pool index, the
// key kept in the slot itself: a probe never reads the pool, so interning the
// millions of numbers of a large scene costs one cache miss each, not two.

#include "interning_table.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace native {

template <typename Key>
class NumberInterningTable {
public:
    // Returns the index stored for `key`, or stores `fresh` for it and returns that.
    std::uint32_t FindOrAdd(Key key, std::uint32_t fresh) {
        if ((m_used + 1) * 2 > m_size) Grow();
        const std::size_t mask = m_size - 1;
        for (std::size_t i = MixBits(static_cast<std::uint64_t>(key)) & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.index == kEmpty) {
                slot = Slot{key, fresh};
                ++m_used;
                return fresh;
            }
            if (slot.key == key) return slot.index;
        }
    }

    // Starts loading the slot a lookup of `key` begins at, so that lookups
    // issued a few numbers later find it in the cache.
    void Prefetch(Key key) const {
        const Slot* slot = m_slots.get() + (MixBits(static_cast<std::uint64_t>(key)) & (m_size - 1));
#if defined(__x86_64__)
        // GCC 12's dead-code pass drops __builtin_prefetch here.
        asm volatile("prefetcht0 %0" : : "m"(*slot));
#else
        __builtin_prefetch(slot);
#endif
    }

private:
    // Pool indices start at 1, so a slot of zeros is empty: a table comes
    // from zeroed memory with nothing to fill, and a large one, fresh pages,
    // is written only where numbers land.
    static constexpr std::uint32_t kEmpty = 0;

    struct Slot {
        Key key;
        std::uint32_t index;
    };

    struct Free {
        void operator()(Slot* slots) const { std::free(slots); }
    };
    using Slots = std::unique_ptr<Slot[], Free>;

    static Slots ZeroedSlots(std::size_t count) {
        auto* slots = static_cast<Slot*>(std::calloc(count, sizeof(Slot)));
        if (slots == nullptr) throw std::bad_alloc();
        return Slots(slots);
    }

    void Grow() {
        const std::size_t size = m_size * 2;
        Slots slots = ZeroedSlots(size);
        const std::size_t mask = size - 1;
        for (std::size_t i = 0; i < m_size; ++i) {
            const Slot& slot = m_slots[i];
            if (slot.index == kEmpty) continue;
            std::size_t j = MixBits(static_cast<std::uint64_t>(slot.key)) & mask;
            while (slots[j].index != kEmpty) j = (j + 1) & mask;
            slots[j] = slot;
        }
        m_slots = std::move(slots);
        m_size = size;
    }

    static constexpr std::size_t kFirstSize = 1024;
    Slots m_slots = ZeroedSlots(kFirstSize);
    std::size_t m_size = kFirstSize;
    std::size_t m_used = 0;
};

}  // namespace native
