/*
 * Writes byte pieces as a zlib stream to a FILE, by one of two routes: input of up to one block
 * takes a single libdeflate call, anything larger goes through zlib block by block. For the second
 * route workers take block numbers from a BlockQueue and compress into its slots, while the
 * calling thread waits for each slot in order, writes it, folds in its checksum and frees it.
 * Reporting a block as written lets the workers move further ahead. A worker's exception is kept
 * in the queue and rethrown on the calling thread.
 */
#include "block_deflate.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <libdeflate.h>
#include <memory>
#include <mutex>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
// The input is never written through.
#define ZLIB_CONST
#include <zlib.h>

namespace native {

namespace {

// Deflate cannot refer back further than this, so a longer dictionary would gain nothing.
constexpr std::size_t kWindow = 32 * 1024;

// The pieces as one sequence of bytes, read by range.
class PieceSequence {
public:
    // Keeps the span itself, so the array of views and the bytes behind them must outlive this
    // object. Sizes 5, 0 and 7 give starts 0, 5 and 5 and a total of 12.
    explicit PieceSequence(std::span<const std::string_view> pieces) : m_pieces(pieces) {
        for (const std::string_view piece : pieces) {
            m_starts.push_back(m_size);
            m_size += piece.size();
        }
    }

    std::uint64_t Size() const { return m_size; }

    // Calls `take` with each stretch of [begin, end), in order.
    template <class Take>
    void ForEach(std::uint64_t begin, std::uint64_t end, Take take) const {
        // The last piece that starts at or before `begin`. With starts 0, 5 and 5, a begin of 3
        // finds piece 0 and a begin of 5 finds piece 2, past the empty one. `end` must not exceed
        // Size(), as the loop does not check the index.
        std::size_t i = std::upper_bound(m_starts.begin(), m_starts.end(), begin) - m_starts.begin() - 1;
        for (; begin < end; ++i) {
            const std::string_view piece = m_pieces[i];
            const std::uint64_t from = begin - m_starts[i];
            const std::uint64_t length = std::min<std::uint64_t>(piece.size() - from, end - begin);
            if (length > 0) take(piece.substr(from, length));
            begin += length;
        }
    }

private:
    std::span<const std::string_view> m_pieces;
    std::vector<std::uint64_t> m_starts;
    std::uint64_t m_size = 0;
};

// Left uninitialised: only the pages the compressor writes are touched.
struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;
    uLong adler = 0;
    // Input bytes, not compressed ones: adler32_combine needs the length the checksum covers.
    std::uint64_t length = 0;

    void Allocate(std::size_t bytesNeeded) {
        bytes.reset(new char[bytesNeeded]);
        capacity = bytesNeeded;
    }
};

// One raw deflate stream, reset for each block a thread takes.
class BlockCompressor {
public:
    explicit BlockCompressor(int level) {
        // Negative window bits ask for raw deflate, without header or checksum, because the blocks
        // share the one header and trailer that WriteDeflated adds.
        if (deflateInit2(&m_stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            throw std::runtime_error("the compressor failed to start");
        }
    }
    ~BlockCompressor() { deflateEnd(&m_stream); }
    // zlib's internal state points back to its z_stream, so a copy would not work.
    BlockCompressor(const BlockCompressor&) = delete;
    BlockCompressor& operator=(const BlockCompressor&) = delete;

    // All but the last block end with an empty stored block, which leaves
    // the stream open and on a byte boundary for the next one.
    void Compress(const PieceSequence& input, std::uint64_t begin, std::uint64_t end, Block& block) {
        // Drops the history of this thread's previous block, so the output does not depend on
        // which blocks it happened to take.
        if (deflateReset(&m_stream) != Z_OK) throw std::runtime_error("the compressor failed");
        if (begin > 0) {
            std::string dictionary;
            // Gathered into one string because the window may span several pieces. For the block
            // at 262144 it holds the bytes from 229376 on, which a decoder has already produced by
            // then.
            input.ForEach(begin - std::min<std::uint64_t>(kWindow, begin), begin,
                          [&](std::string_view part) { dictionary.append(part); });
            if (deflateSetDictionary(&m_stream, reinterpret_cast<const Bytef*>(dictionary.data()),
                                     static_cast<uInt>(dictionary.size())) != Z_OK) {
                throw std::runtime_error("the compressor failed");
            }
        }
        m_out = &block;
        // Only a starting size: Deflate enlarges the buffer if it fills up.
        block.Allocate(deflateBound(&m_stream, static_cast<uLong>(end - begin)) + 16);
        m_stream.next_out = reinterpret_cast<Bytef*>(block.bytes.get());
        m_stream.avail_out = static_cast<uInt>(block.capacity);
        block.adler = adler32(0, nullptr, 0);
        block.length = end - begin;
        input.ForEach(begin, end, [&](std::string_view part) {
            block.adler = adler32_z(block.adler, reinterpret_cast<const Bytef*>(part.data()), part.size());
            m_stream.next_in = reinterpret_cast<const Bytef*>(part.data());
            m_stream.avail_in = static_cast<uInt>(part.size());
            while (m_stream.avail_in > 0) Deflate(Z_NO_FLUSH);
        });
        // Only the block that reaches the end of the input may be marked final, since a decoder
        // stops there.
        if (end == input.Size()) {
            while (Deflate(Z_FINISH) != Z_STREAM_END) {}
        } else {
            // A full buffer may mean that flushed output is still pending, so the flush is
            // repeated until some room is left over.
            do Deflate(Z_SYNC_FLUSH);
            while (m_stream.avail_out == 0);
        }
        block.size = block.capacity - m_stream.avail_out;
    }

private:
    // Makes room before calling zlib, which can do nothing with a full buffer. The capacity
    // doubles and next_out resumes behind the bytes kept: a full 1000-byte buffer becomes 2000
    // with 1000 free. Statuses other than Z_STREAM_ERROR go back to the caller, whose loops decide
    // when to stop.
    int Deflate(int flush) {
        if (m_stream.avail_out == 0) {
            const std::size_t written = m_out->capacity;
            std::unique_ptr<char[]> full = std::move(m_out->bytes);
            m_out->Allocate(written * 2);
            std::memcpy(m_out->bytes.get(), full.get(), written);
            m_stream.next_out = reinterpret_cast<Bytef*>(m_out->bytes.get() + written);
            m_stream.avail_out = static_cast<uInt>(m_out->capacity - written);
        }
        const int status = deflate(&m_stream, flush);
        if (status == Z_STREAM_ERROR) throw std::runtime_error("the compressor failed");
        return status;
    }

    z_stream m_stream{};
    Block* m_out = nullptr;
};

void Write(std::FILE* out, std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) throw std::runtime_error("write failed");
}

// Blocks are taken in order by whichever thread is free, at most `ahead`
// past the last one written, so the compressed blocks waiting for their turn
// stay few; the caller's thread writes each one as soon as it and all before
// it are done.
class BlockQueue {
public:
    // The count rounds up: 600000 bytes make 3 blocks, the last of 75712. The slots are never
    // resized, so workers can fill different ones without the lock.
    BlockQueue(const PieceSequence& input, int level, std::size_t ahead)
        : m_input(input), m_level(level), m_ahead(ahead),
          m_blocks((input.Size() + kDeflateBlockSize - 1) / kDeflateBlockSize) {
        m_done.assign(m_blocks.size(), false);
    }

    std::size_t Count() const { return m_blocks.size(); }

    void Work() {
        // An exception leaving a thread's function would end the process, so even a failed start
        // of the compressor is caught and stored for Wait.
        try {
            BlockCompressor compressor(m_level);
            for (std::size_t k; (k = Take()) < m_blocks.size();) {
                compressor.Compress(m_input, k * kDeflateBlockSize,
                                    std::min<std::uint64_t>((k + 1) * kDeflateBlockSize, m_input.Size()), m_blocks[k]);
                // Compression runs outside the lock; setting the flag under it makes the finished
                // block visible to Wait.
                const std::lock_guard lock(m_mutex);
                m_done[k] = true;
                m_changed.notify_all();
            }
        } catch (...) {
            const std::lock_guard lock(m_mutex);
            m_failure = std::current_exception();
            m_changed.notify_all();
        }
    }

    // Block k once compressed; rethrows a worker's failure.
    Block& Wait(std::size_t k) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_done[k] || m_failure; });
        if (m_failure) std::rethrow_exception(m_failure);
        return m_blocks[k];
    }

    // Block k is in the stream: later ones may be taken.
    void Written(std::size_t k) {
        const std::lock_guard lock(m_mutex);
        m_written = k + 1;
        m_changed.notify_all();
    }

    // No thread takes another block.
    void Stop() {
        const std::lock_guard lock(m_mutex);
        // Take now returns the block count, which ends the workers' loops, also for those asleep
        // waiting for room. A block already taken is still finished.
        m_next = m_blocks.size();
        m_changed.notify_all();
    }

private:
    std::size_t Take() {
        std::unique_lock lock(m_mutex);
        // With 3 blocks written and m_ahead 16, block 18 may be taken and block 19 has to wait.
        // The second test lets workers leave when no block remains.
        m_changed.wait(lock, [&] { return m_next < m_written + m_ahead || m_next >= m_blocks.size(); });
        return m_next < m_blocks.size() ? m_next++ : m_blocks.size();
    }

    const PieceSequence& m_input;
    const int m_level;
    const std::size_t m_ahead;
    std::vector<Block> m_blocks;
    std::vector<bool> m_done;
    // Guarded by m_mutex, as are m_written, m_done and m_failure.
    std::size_t m_next = 0;
    std::size_t m_written = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::exception_ptr m_failure;
};

// The two bytes, read as one big-endian number, must be a multiple of 31. Level 6 gives 0x7880,
// which leaves 3, so 28 is added to make 0x789C. The low five bits start at zero, so the addition
// never reaches the level flags.
std::string ZlibHeader(int level) {
    const unsigned flags = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned header = 0x78u << 8 | flags << 6;
    header += 31 - header % 31;
    return {static_cast<char>(header >> 8), static_cast<char>(header & 0xFF)};
}

struct CompressorFree {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// A body of one block gains nothing from threads, and libdeflate, whose
// choices of codes suit small inputs better, makes it smaller in one call.
std::uint64_t WriteWhole(const PieceSequence& input, int level, std::FILE* out) {
    std::string whole;
    whole.reserve(input.Size());
    input.ForEach(0, input.Size(), [&](std::string_view part) { whole.append(part); });
    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(libdeflate_alloc_compressor(level));
    if (!compressor) throw std::runtime_error("the compressor failed to start");
    std::string packed(libdeflate_zlib_compress_bound(compressor.get(), whole.size()), '\0');
    const std::size_t size =
        libdeflate_zlib_compress(compressor.get(), whole.data(), whole.size(), packed.data(), packed.size());
    // libdeflate returns 0 when the result does not fit the buffer.
    if (size == 0) throw std::runtime_error("the compressor failed");
    Write(out, std::string_view(packed).substr(0, size));
    return size;
}

}  // namespace

std::uint64_t WriteDeflated(std::span<const std::string_view> pieces, int level, unsigned threads, std::FILE* out) {
    const PieceSequence input(pieces);
    if (input.Size() <= kDeflateBlockSize) return WriteWhole(input, level, out);
    // No more workers than blocks. With one or none, Work runs to its end before the first
    // Written, so the limit on blocks ahead must be out of reach or Take would wait forever; half
    // the maximum also keeps the sum in Take from overflowing.
    const unsigned workers =
        static_cast<unsigned>(std::min<std::uint64_t>(threads, (input.Size() + kDeflateBlockSize - 1) / kDeflateBlockSize));
    // Alone, the caller's thread compresses every block before it writes any.
    BlockQueue queue(input, level, workers > 1 ? 2 * workers : std::numeric_limits<std::size_t>::max() / 2);
    const std::string header = ZlibHeader(level);
    Write(out, header);
    std::uint64_t written = header.size();
    uLong adler = adler32(0, nullptr, 0);

    // Declared after `queue` and before `stop`, so that on any exit `stop` wakes the workers
    // first, then the threads join, and the queue goes last. Without the stop, a join after a
    // failed write could wait on workers asleep in Take.
    std::vector<std::jthread> running;
    struct StopOnExit {
        BlockQueue& queue;
        ~StopOnExit() { queue.Stop(); }
    } stop{queue};
    if (workers > 1) {
        for (unsigned i = 0; i < workers; ++i) running.emplace_back([&queue] { queue.Work(); });
    } else {
        queue.Work();
    }
    for (std::size_t k = 0; k < queue.Count(); ++k) {
        Block& block = queue.Wait(k);
        Write(out, std::string_view(block.bytes.get(), block.size));
        written += block.size;
        adler = adler32_combine(adler, block.adler, static_cast<z_off_t>(block.length));
        // Freed before Written admits another block, which keeps the memory in use bounded when
        // workers run.
        block.bytes.reset();
        queue.Written(k);
    }
    // Adler-32 of the uncompressed bytes, high byte first as the zlib format requires.
    const std::string trailer = {static_cast<char>(adler >> 24 & 0xFF), static_cast<char>(adler >> 16 & 0xFF),
                                 static_cast<char>(adler >> 8 & 0xFF), static_cast<char>(adler & 0xFF)};
    Write(out, trailer);
    return written + trailer.size();
}

unsigned UsableProcessors() {
    cpu_set_t set;
    // The affinity mask may allow fewer processors than the machine has. hardware_concurrency may
    // return 0 when the number is unknown, hence the floor of 1.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace native
