/*
 * Encodes each call as an op byte followed by its operands, and decodes it on the other thread.
 * Blocks circulate: the reading side fills one, HandOver queues it as full and takes a free one,
 * and Replay works through it and gives it back. The queues and flags are shared under one mutex,
 * while a block's bytes are touched only by the side that holds it. Replay runs until it has taken
 * the block queued by Close.
 */
#include "code_handoff.h"

#include <cstring>
#include <stdexcept>

namespace native {

namespace {

template <typename T>
void PutRaw(std::string& block, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    block.append(bytes, sizeof(T));
}

// Operands follow op bytes at any alignment, so they are copied out rather than read in place.
template <typename T>
T TakeRaw(std::string_view block, std::size_t& at) {
    T value;
    std::memcpy(&value, block.data() + at, sizeof(T));
    at += sizeof(T);
    return value;
}

// Thrown on the reading side once the owning side has given up.
struct Abandoned : std::exception {};

}  // namespace

CodeHandoff::CodeHandoff() : m_blocks(kBlocks) {
    for (std::string& block : m_blocks) {
        // A number's record takes 9 bytes and starts below kBlockSize, so it overruns by at most
        // 8; only strings can make a block grow.
        block.reserve(kBlockSize + 64);
        m_free.push_back(&block);
    }
    m_filling = m_free.front();
    m_free.pop_front();
}

void CodeHandoff::PushString(std::string_view utf8) {
    m_filling->push_back(kString);
    PutRaw(*m_filling, static_cast<std::uint64_t>(utf8.size()));
    m_filling->append(utf8);
    if (m_filling->size() >= kBlockSize) HandOver();
}

void CodeHandoff::PushNumber(double value) {
    m_filling->push_back(kNumber);
    PutRaw(*m_filling, value);
    if (m_filling->size() >= kBlockSize) HandOver();
}

void CodeHandoff::PutCount(Op op, std::uint32_t count) {
    m_filling->push_back(op);
    PutRaw(*m_filling, count);
    if (m_filling->size() >= kBlockSize) HandOver();
}

void CodeHandoff::HandOver() {
    std::unique_lock lock(m_mutex);
    m_full.push_back(m_filling);
    m_changed.notify_all();
    // When every block is full the reader sleeps here until Replay frees one or Abandon wakes it.
    m_changed.wait(lock, [&] { return !m_free.empty() || m_abandoned; });
    if (m_abandoned) throw Abandoned();
    m_filling = m_free.front();
    m_free.pop_front();
}

void CodeHandoff::Close(std::exception_ptr failure) {
    const std::lock_guard lock(m_mutex);
    // Queued even when empty, so that Replay has a last block to wake for.
    m_full.push_back(m_filling);
    m_closed = true;
    m_failure = failure;
    m_changed.notify_all();
}

void CodeHandoff::Abandon() {
    const std::lock_guard lock(m_mutex);
    m_abandoned = true;
    m_changed.notify_all();
}

void CodeHandoff::Replay(LiteralCode& code) {
    for (;;) {
        std::string* block;
        bool last;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return !m_full.empty(); });
            block = m_full.front();
            m_full.pop_front();
            last = m_closed && m_full.empty();
        }
        ReplayBlock(*block, code);
        if (last) break;
        block->clear();
        const std::lock_guard lock(m_mutex);
        m_free.push_back(block);
        m_changed.notify_all();
    }
    if (m_failure) std::rethrow_exception(m_failure);
}

void CodeHandoff::ReplayBlock(std::string_view block, LiteralCode& code) {
    for (std::size_t at = 0; at < block.size();) {
        switch (static_cast<Op>(block[at++])) {
            case kNumber: code.PushNumber(TakeRaw<double>(block, at)); break;
            case kString: {
                const auto size = TakeRaw<std::uint64_t>(block, at);
                // The view points into the block, which is cleared for reuse after its replay.
                code.PushString(block.substr(at, size));
                at += size;
                break;
            }
            case kTrue: code.PushBoolean(true); break;
            case kFalse: code.PushBoolean(false); break;
            case kNull: code.PushNull(); break;
            case kHole: code.PushHole(); break;
            case kObject: code.MakeObject(TakeRaw<std::uint32_t>(block, at)); break;
            case kArray: code.MakeArray(TakeRaw<std::uint32_t>(block, at)); break;
        }
    }
}

}  // namespace native
