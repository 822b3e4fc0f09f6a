// The SWF body's compression in blocks: the stream inflates to the input
// (zlib checks the Adler-32 too), whatever the number of threads, and the
// bytes are the same for every number of threads.

#include "block_deflate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// Words from a small vocabulary: repeats reach back across block edges, so
// a block compressed with the wrong dictionary inflates to other bytes.
std::string Text(std::size_t size) {
    static const char* const kWords[] = {"coordIndex ", "0.125 ", "-1 ", "Transform ", "point ", "\x01\x02\x03 "};
    std::mt19937 random(7);
    std::string text;
    while (text.size() < size) text += kWords[random() % std::size(kWords)];
    text.resize(size);
    return text;
}

std::string Deflated(const std::vector<std::string_view>& pieces, int level, unsigned threads) {
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&bytes, &size);
    const std::uint64_t written = native::WriteDeflated(pieces, level, threads, out);
    std::fclose(out);
    std::string stream(bytes, size);
    std::free(bytes);
    EXPECT_EQ(written, stream.size());
    return stream;
}

std::string Inflated(const std::string& stream, std::size_t size) {
    std::string bytes(size + 1, '\0');
    uLongf length = bytes.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(bytes.data()), &length,
                         reinterpret_cast<const Bytef*>(stream.data()), stream.size()),
              Z_OK);
    bytes.resize(length);
    return bytes;
}

TEST(BlockDeflate, InflatesToTheInputAndIsTheSameForAnyNumberOfThreads) {
    constexpr std::size_t kBlock = native::kDeflateBlockSize;
    const std::string text = Text(5 * kBlock + 777);
    const std::string_view all(text);
    struct Case {
        const char* what;
        std::size_t size;
        std::vector<std::size_t> cuts;  // where the input is split into pieces
    };
    const Case cases[] = {
        {"empty", 0, {}},
        {"one byte", 1, {}},
        {"exactly one block", kBlock, {}},
        {"one byte past a block", kBlock + 1, {}},
        {"pieces across block edges, one of them empty", 5 * kBlock + 777, {3, kBlock - 1, kBlock - 1, 3 * kBlock + 5}},
        {"a piece per byte around an edge", 2 * kBlock + 2, {kBlock - 1, kBlock, kBlock + 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string_view> pieces;
        std::size_t from = 0;
        for (const std::size_t cut : c.cuts) {
            pieces.push_back(all.substr(from, cut - from));
            from = cut;
        }
        pieces.push_back(all.substr(from, c.size - from));
        for (const int level : {1, 6}) {
            const std::string once = Deflated(pieces, level, 1);
            EXPECT_EQ(Inflated(once, c.size), all.substr(0, c.size));
            for (const unsigned threads : {2u, 3u, 16u}) EXPECT_EQ(Deflated(pieces, level, threads), once);
        }
    }
}

TEST(BlockDeflate, EachBlockSeesTheBytesBeforeIt) {
    // 20 KiB of noise over and over: each block after the first costs a
    // fraction of the noise, as long as it starts with the window before it
    // as its dictionary.
    std::mt19937 random(11);
    std::string noise(20 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string repeated;
    while (repeated.size() < 4 * native::kDeflateBlockSize) repeated += noise;
    const std::string stream = Deflated({repeated}, 1, 4);
    EXPECT_EQ(Inflated(stream, repeated.size()), repeated);
    EXPECT_LT(stream.size(), 3 * noise.size());
}

TEST(BlockDeflate, ThrowsWhenTheStreamCannotBeWritten) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> full(std::fopen("/dev/full", "wb"), std::fclose);
    ASSERT_TRUE(full);
    const std::string text = Text(8 * native::kDeflateBlockSize);
    EXPECT_THROW(native::WriteDeflated(std::vector<std::string_view>{text}, 1, 4, full.get()), std::runtime_error);
}

}  // namespace
