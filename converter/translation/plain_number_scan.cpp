#include "converter/translation/plain_number_scan.h"

#include <array>
#include <cstdint>

namespace brasswing {
namespace {

enum Class : std::uint8_t { kDigit, kMinus, kDot, kExponent, kSpace, kComma, kOther };
constexpr unsigned kClasses = kOther + 1;

enum State : std::uint8_t {
    kTokenStart,   // also the start of the value
    kSign,         // "-"
    kWhole,        // digits: a number may end here
    kBareDot,      // "." or "-." with no digit yet
    kFraction,     // "1." or ".5" and digits after: a number may end here
    kExponentMark, // "e"
    kExponentSign, // "e-"
    kExponentDigits,
    kAfterSpace,
    kAfterComma,
    kAfterPair,    // ", " or " ,": the next must start a number
    kFail,
};
constexpr unsigned kStates = kFail + 1;

constexpr std::array<Class, 256> MakeClasses() {
    std::array<Class, 256> classes{};
    classes.fill(kOther);
    for (int c = '0'; c <= '9'; ++c) classes[c] = kDigit;
    classes['-'] = kMinus;
    classes['.'] = kDot;
    classes['e'] = classes['E'] = kExponent;
    classes[' '] = kSpace;
    classes[','] = kComma;
    return classes;
}

// Indexed by state * 256 + byte; entries are the next state * 256, so a step
// is one add and one load.
constexpr std::array<std::uint16_t, kStates * 256> MakeSteps() {
    std::array<std::uint8_t, kStates * kClasses> next{};
    const auto set = [&](State from, Class c, State to) { next[unsigned{from} * kClasses + c] = to; };
    for (unsigned s = 0; s < kStates; ++s) {
        for (unsigned c = 0; c < kClasses; ++c) set(State(s), Class(c), kFail);
    }
    for (const State start : {kTokenStart, kAfterSpace, kAfterComma, kAfterPair}) {
        set(start, kDigit, kWhole);
        set(start, kMinus, kSign);
        set(start, kDot, kBareDot);
    }
    set(kSign, kDigit, kWhole);
    set(kSign, kDot, kBareDot);
    set(kBareDot, kDigit, kFraction);
    set(kWhole, kDigit, kWhole);
    set(kWhole, kDot, kFraction);
    set(kFraction, kDigit, kFraction);
    for (const State number : {kWhole, kFraction}) set(number, kExponent, kExponentMark);
    set(kExponentMark, kMinus, kExponentSign);
    for (const State exponent : {kExponentMark, kExponentSign, kExponentDigits}) {
        set(exponent, kDigit, kExponentDigits);
    }
    for (const State number : {kWhole, kFraction, kExponentDigits}) {
        set(number, kSpace, kAfterSpace);
        set(number, kComma, kAfterComma);
    }
    set(kAfterSpace, kComma, kAfterPair);
    set(kAfterComma, kSpace, kAfterPair);

    const std::array<Class, 256> classOf = MakeClasses();
    std::array<std::uint16_t, kStates * 256> steps{};
    for (unsigned s = 0; s < kStates; ++s) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            steps[s * 256 + byte] = static_cast<std::uint16_t>(next[s * kClasses + classOf[byte]] * 256u);
        }
    }
    return steps;
}

constexpr std::array<std::uint16_t, kStates * 256> kSteps = MakeSteps();

}  // namespace

bool IsPlainNumberList(std::string_view value) {
    const auto* p = reinterpret_cast<const unsigned char*>(value.data());
    const auto* const end = p + value.size();
    unsigned row = unsigned{kTokenStart} * 256;
    // Sixteen steps between looks at the state: text fails within its first
    // bytes, a list of numbers runs to its end.
    constexpr int kStride = 16;
    for (; end - p >= kStride; p += kStride) {
        for (int i = 0; i < kStride; ++i) row = kSteps[row + p[i]];
        if (row == unsigned{kFail} * 256) return false;
    }
    for (; p != end; ++p) row = kSteps[row + *p];
    switch (row / 256) {
        case kWhole:
        case kFraction:
        case kExponentDigits:
        // One separator may follow the last number: trimming and the rewrite
        // treat it as the full scan would.
        case kAfterSpace:
        case kAfterComma:
        case kAfterPair:
            return true;
        default:
            return false;
    }
}

}  // namespace brasswing
