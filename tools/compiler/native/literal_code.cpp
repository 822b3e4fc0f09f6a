/*
 * Encodes a nested literal as push, newobject and newarray instructions appended to m_code, taking
 * pool indices for strings, wide integers and doubles. Numbers pass through a small ring first,
 * and every other instruction empties that ring before writing its own bytes. Stack depth is
 * counted when a value is accepted, so it includes numbers still in the ring.
 */
#include "literal_code.h"

#include "abc_bytes.h"

#include <cmath>
#include <stdexcept>

namespace native {

namespace {

enum Op : unsigned char {
    kPushNull = 0x20,
    kPushUndefined = 0x21,
    kPushByte = 0x24,
    kPushShort = 0x25,
    kPushTrue = 0x26,
    kPushFalse = 0x27,
    kPushString = 0x2C,
    kPushInt = 0x2D,
    kPushDouble = 0x2F,
    kNewObject = 0x55,
    kNewArray = 0x56,
};

// An operand count of newobject and newarray is a u30.
constexpr std::uint64_t kMaxOperand = (1u << 30) - 1;

}  // namespace

void LiteralCode::Pushed() {
    ++m_depth;
    // Depth stays below 2^30, so a count of values really on the stack also fits the u30 operand,
    // and the cast below loses nothing.
    if (m_depth > kMaxOperand) throw std::length_error("the value stack outgrows the code's limits");
    if (m_depth > m_maxDepth) m_maxDepth = static_cast<std::uint32_t>(m_depth);
}

void LiteralCode::PushString(std::string_view utf8) {
    WritePendingNumbers();
    m_code.push_back(static_cast<char>(kPushString));
    PutVarU32(m_code, m_pools.String(utf8));
    Pushed();
}

namespace {

// Whole numbers in the 32-bit range go as the smallest integer push, the rest
// (fractions, -0, the infinities, larger numbers) as doubles from the pool:
// the runtime reads the same number either way.
bool IsInt(double value) {
    // NaN is unequal to itself and fails here; an infinity passes as whole and is turned down by
    // the range.
    const bool whole = value == std::trunc(value) && !(value == 0 && std::signbit(value));
    return whole && value >= -2147483648.0 && value <= 2147483647.0;
}

}  // namespace

void LiteralCode::PushNumber(double value) {
    if (m_pendingCount == kNumbersAhead) {
        WriteNumber(m_pending[m_pendingFirst]);
        m_pendingFirst = (m_pendingFirst + 1) % kNumbersAhead;
        --m_pendingCount;
    }
    // These limits must match WriteNumber's: integers within 16 bits are written inline and have
    // no pool slot to fetch.
    if (!IsInt(value)) {
        m_pools.PrefetchDouble(value);
    } else if (const auto i = static_cast<std::int32_t>(value); i < -32768 || i > 32767) {
        m_pools.PrefetchInt(i);
    }
    // The first free place after the waiting numbers: with first 14 and count 3 it is (14 + 3) %
    // 16 = 1.
    m_pending[(m_pendingFirst + m_pendingCount) % kNumbersAhead] = value;
    ++m_pendingCount;
    Pushed();
}

void LiteralCode::WritePendingNumbers() {
    for (; m_pendingCount > 0; --m_pendingCount) {
        WriteNumber(m_pending[m_pendingFirst]);
        m_pendingFirst = (m_pendingFirst + 1) % kNumbersAhead;
    }
}

// One append a number: the code of a large scene is mostly numbers.
void LiteralCode::WriteNumber(double value) {
    char bytes[6];
    std::size_t size = 1;
    if (IsInt(value)) {
        const auto i = static_cast<std::int32_t>(value);
        if (i >= -128 && i <= 127) {
            bytes[0] = static_cast<char>(kPushByte);
            bytes[size++] = static_cast<char>(i);
        } else if (i >= -32768 && i <= 32767) {
            bytes[0] = static_cast<char>(kPushShort);
            // Sign-extended to 32 bits: -200 goes in as 0xFFFFFF38, whose five bytes after the
            // opcode fill the buffer.
            size += VarU32(bytes + 1, static_cast<std::uint32_t>(i));
        } else {
            bytes[0] = static_cast<char>(kPushInt);
            size += VarU32(bytes + 1, m_pools.Int(i));
        }
    } else {
        bytes[0] = static_cast<char>(kPushDouble);
        size += VarU32(bytes + 1, m_pools.Double(value));
    }
    m_code.append(bytes, size);
}

void LiteralCode::PushBoolean(bool value) {
    WritePendingNumbers();
    m_code.push_back(static_cast<char>(value ? kPushTrue : kPushFalse));
    Pushed();
}

void LiteralCode::PushNull() {
    WritePendingNumbers();
    m_code.push_back(static_cast<char>(kPushNull));
    Pushed();
}

void LiteralCode::PushHole() {
    WritePendingNumbers();
    m_code.push_back(static_cast<char>(kPushUndefined));
    Pushed();
}

void LiteralCode::MakeObject(std::uint32_t pairs) {
    WritePendingNumbers();
    m_code.push_back(static_cast<char>(kNewObject));
    PutVarU32(m_code, pairs);
    // Three pairs at depth 7 take six values and leave one object: 7 - 6 + 1 = 2. The 64-bit
    // factor keeps the doubling from wrapping.
    m_depth -= 2ull * pairs;
    Pushed();
}

void LiteralCode::MakeArray(std::uint32_t elements) {
    WritePendingNumbers();
    m_code.push_back(static_cast<char>(kNewArray));
    PutVarU32(m_code, elements);
    m_depth -= elements;
    Pushed();
}

}  // namespace native
