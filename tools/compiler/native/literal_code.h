#pragma once
// The instance initialiser's code that builds the scene value on the stack:
// each value is pushed, then objects and arrays are made from the values
// above them (newobject from key and value pairs, newarray from elements).

#include "constant_pools.h"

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

    const std::string& Bytes() const { return m_code; }
    // The deepest the stack grew while the value was built.
    std::uint32_t MaxDepth() const { return m_maxDepth; }

private:
    void Pushed();

    ConstantPools& m_pools;
    std::string m_code;
    std::uint64_t m_depth = 0;
    std::uint32_t m_maxDepth = 0;
};

}  // namespace native
