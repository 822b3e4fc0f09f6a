#pragma once
// The instance initialiser's code that builds the scene value on the stack:
// each value is pushed, then objects and arrays are made from the values
// above them (newobject from key and value pairs, newarray from elements).

#include "constant_pools.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace native {

class LiteralCode {
public:
    explicit LiteralCode(ConstantPools& pools) : m_pools(pools) {}

    void PushString(std::string_view utf8);
    void PushNumber(double value);
    void PushBoolean(bool value);
    void PushNull();
    void PushHole();
    void MakeObject(std::uint32_t pairs);
    void MakeArray(std::uint32_t elements);

    // Writes the numbers still waiting; Bytes() is whole after it.
    void Finish() { WritePendingNumbers(); }

    const std::string& Bytes() const { return m_code; }
    // The deepest the stack grew while the value was built.
    std::uint32_t MaxDepth() const { return m_maxDepth; }

private:
    void Pushed();
    void WriteNumber(double value);
    void WritePendingNumbers();

    // A run of numbers (the long arrays of a mesh) is written this many
    // numbers behind the reader: each one's pool slot is fetched when it is
    // read and is in the cache when it is interned. Anything else written
    // first writes the numbers before it, so the code keeps the source's order.
    static constexpr std::size_t kNumbersAhead = 16;

    ConstantPools& m_pools;
    std::array<double, kNumbersAhead> m_pending{};
    std::size_t m_pendingFirst = 0;
    std::size_t m_pendingCount = 0;
    std::string m_code;
    std::uint64_t m_depth = 0;
    std::uint32_t m_maxDepth = 0;
};

}  // namespace native
