#pragma once
// The literal's calls on LiteralCode, recorded on the thread that reads the
// text and replayed in order on the one that owns the code: reading the
// numbers and interning them then run side by side. The calls cross in a few
// blocks used over and over, so the handoff touches little memory however
// large the scene.

#include "literal_code.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace native {

class CodeHandoff {
public:
    CodeHandoff();

    // The reading side: the same calls as on LiteralCode.
    void PushString(std::string_view utf8);
    void PushNumber(double value);
    void PushBoolean(bool value) { PutOp(value ? kTrue : kFalse); }
    void PushNull() { PutOp(kNull); }
    void PushHole() { PutOp(kHole); }
    void MakeObject(std::uint32_t pairs) { PutCount(kObject, pairs); }
    void MakeArray(std::uint32_t elements) { PutCount(kArray, elements); }
    // The last call of the reading side: hands over what is left, and
    // `failure` (null when the text was read whole), which Replay rethrows
    // once every call recorded before it is replayed.
    void Close(std::exception_ptr failure);
    // Gives up on the reading side: its next handover throws, so it stops.
    void Abandon();

    // The owning side: replays every call into `code` until Close.
    void Replay(LiteralCode& code);

private:
    enum Op : char { kString, kNumber, kTrue, kFalse, kNull, kHole, kObject, kArray };

    void PutOp(Op op) {
        m_filling->push_back(op);
        if (m_filling->size() >= kBlockSize) HandOver();
    }
    void PutCount(Op op, std::uint32_t count);
    void HandOver();
    static void ReplayBlock(std::string_view block, LiteralCode& code);

    static constexpr std::size_t kBlockSize = 1 << 16;
    static constexpr std::size_t kBlocks = 8;

    std::vector<std::string> m_blocks;
    std::string* m_filling;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string*> m_full;
    std::deque<std::string*> m_free;
    bool m_closed = false;
    bool m_abandoned = false;
    std::exception_ptr m_failure;
};

}  // namespace native
