/*
 * Tests the unpacking of gzipped scenes at three levels: GunzipFile with a given output path,
 * UnpackIfCompressed, which replaces the caller's path with that of a temporary file, and a
 * complete conversion job. Gzip packs the inputs in memory, and each test writes them to its own
 * temporary folder. The temporary file is named after the input with "_tmp.x3d" added, and several
 * tests put something in that place beforehand or check that nothing stays there.
 */
#include "converter/pipeline/compiler_settings.h"
#include "converter/pipeline/compressed_input.h"
#include "converter/pipeline/xml_parser.h"

#include "platform/message_box.h"
#include "tests/support/fake_compiler.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own. The
// buffer is at least deflateBound's size, so one deflate call with Z_FINISH completes the stream,
// and the resize then cuts the buffer to the bytes really written.
std::string Gzip(const std::string& text, int level = Z_DEFAULT_COMPRESSION) {
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// What one call of UnpackIfCompressed returned, the path it left behind and the messages it
// showed.
struct Unpack {
    bool compressed;
    std::string path;
    std::vector<std::string> messages;
};

// UnpackIfCompressed changes its argument, so it works on a copy and the caller can compare the
// result with the input path.
Unpack RunUnpack(const std::string& input) {
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink scoped(sink);
    std::string path = input;
    const bool compressed = brasswing::UnpackIfCompressed(path);
    return {compressed, path, sink.texts};
}

TEST(CompressedInput, PlainAndShortFilesStayAsTheyAre) {
    testing_support::TempDir dir;
    // A gzip file starts with the bytes 1f 8b. The samples have too few bytes, both bytes in the
    // wrong order, or the first one right and the second one wrong.
    const std::vector<std::string> contents = {"<X3D/>", "", "\x1f", std::string("\x8b\x1f", 2), "\x1fx"};
    for (const auto& content : contents) {
        const std::string input = dir / "plain.x3d";
        WriteFile(input, content);
        const Unpack result = RunUnpack(input);
        EXPECT_FALSE(result.compressed) << content.size();
        EXPECT_EQ(result.path, input);
        EXPECT_TRUE(result.messages.empty());
        EXPECT_FALSE(std::filesystem::exists(input + "_tmp.x3d"));
    }
}

TEST(CompressedInput, MissingInputIsReportedAndPathKept) {
    testing_support::TempDir dir;
    const Unpack result = RunUnpack(dir / "missing.x3d");
    EXPECT_FALSE(result.compressed);
    EXPECT_EQ(result.path, dir / "missing.x3d");
    EXPECT_EQ(result.messages, std::vector<std::string>{"Error: Could not open File " + (dir / "missing.x3d")});
}

TEST(CompressedInput, GzipIsUnpackedBesideTheInputWhateverItsName) {
    testing_support::TempDir dir;
    const std::string scene = "<X3D><Scene/></X3D>" + std::string(100000, ' ');
    // Recognition goes by content, so a plain .x3d name is unpacked as well. Packing an empty text
    // still gives a gzip header and trailer, so that input counts as compressed and unpacks to an
    // empty file.
    for (const std::string name : {"box.x3d", "box.x3d.gz", "empty.x3d"}) {
        const std::string content = name == "empty.x3d" ? "" : scene;
        const std::string input = dir / name;
        const std::string packed = Gzip(content);
        WriteFile(input, packed);
        const Unpack result = RunUnpack(input);
        EXPECT_TRUE(result.compressed) << name;
        EXPECT_EQ(result.path, input + "_tmp.x3d");
        EXPECT_EQ(ReadFile(result.path), content) << name;
        EXPECT_EQ(ReadFile(input), packed) << "the input is never changed";
    }
}

TEST(CompressedInput, CorruptOrTruncatedStreamLeavesAnEmptyFile) {
    testing_support::TempDir dir;
    const std::string packed = Gzip(std::string(200000, 'x') + "<end/>");
    std::string corrupt = packed;
    // The last eight bytes of a gzip file are a four-byte checksum and a four-byte length, so the
    // sixth byte from the end lies in the checksum. The data itself decodes fully before the
    // mismatch shows, and the output must be empty even then.
    corrupt[corrupt.size() - 6] ^= 0x55;  // the stored checksum
    std::string garbled = packed;
    // Starts behind the ten-byte header, so the file is still recognised as gzip and the fault
    // lies in the packed data.
    for (std::size_t i = 20; i < 60; ++i) garbled[i] = '\x00';
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"checksum", corrupt}, {"truncated", packed.substr(0, packed.size() / 2)}, {"garbled", garbled}};
    for (const auto& [label, bytes] : cases) {
        WriteFile(dir / "in.x3d", bytes);
        std::string failure;
        EXPECT_FALSE(brasswing::GunzipFile(dir / "in.x3d", dir / "out.x3d", &failure)) << label;
        EXPECT_EQ(ReadFile(dir / "out.x3d"), "") << label;
        EXPECT_TRUE(failure.starts_with("The compressed data is corrupt or cut short")) << label << ": " << failure;
    }
}

// A valid scene padded with blanks packs at deflate's best ratio, a little
// over 1,000:1.
std::string Bomb(std::size_t unpackedSize) {
    return Gzip("<X3D><Scene>" + std::string(unpackedSize, ' ') + "</Scene></X3D>", Z_BEST_COMPRESSION);
}

TEST(CompressedInput, UnpackingStopsAtTheSizeLimit) {
    testing_support::TempDir dir;
    // The limit is 1000 times the packed size, and blanks pack slightly better than that. If 32
    // MiB, 33,554,432 bytes, packed into 33,000, the limit would be 33,000,000 and the unpacking
    // would stop short of the end.
    const std::string packed = Bomb(32u << 20);
    WriteFile(dir / "bomb.x3d", packed);
    std::string failure;
    EXPECT_FALSE(brasswing::GunzipFile(dir / "bomb.x3d", dir / "out.x3d", &failure));
    EXPECT_EQ(ReadFile(dir / "out.x3d"), "");
    EXPECT_EQ(failure, "The scene unpacks to more than " + std::to_string(packed.size() * 1000) + " bytes, the limit for " +
                           std::to_string(packed.size()) +
                           " compressed bytes (1000 times the compressed size, at most 4 GiB)");

    // Real scenes pack to well under the ratio, and small ones have a floor.
    std::string scene = "<X3D><Scene>";
    // The running number makes each element differ, which keeps the ratio far below that of plain
    // blanks.
    for (int i = 0; scene.size() < (8u << 20); ++i) scene += "<Transform translation='" + std::to_string(i) + " 0 0'/>";
    scene += "</Scene></X3D>";
    WriteFile(dir / "real.x3d", Gzip(scene, Z_BEST_COMPRESSION));
    EXPECT_TRUE(brasswing::GunzipFile(dir / "real.x3d", dir / "out.x3d", &failure)) << failure;
    EXPECT_EQ(ReadFile(dir / "out.x3d"), scene);
    WriteFile(dir / "small.x3d", Bomb(512u << 10));
    EXPECT_TRUE(brasswing::GunzipFile(dir / "small.x3d", dir / "out.x3d", &failure)) << failure;
    // A thousand times 1 TiB is far above the cap, so the result is exactly 4 GiB.
    EXPECT_EQ(brasswing::UnpackedSizeLimit(std::uint64_t{1} << 40), std::uint64_t{4} << 30);
}

TEST(CompressedInput, BombIsAFailedLoadAndLeavesNoSource) {
    testing_support::HiveSandbox hive;
    testing_support::TempDir dir;
    testing_support::FakeCompiler compiler{dir};
    brasswing::SetCompilerPath(compiler.Path());
    const std::string input = dir / "bomb.x3d";
    WriteFile(input, Bomb(32u << 20));

    platform::RecordingMessageSink sink;
    {
        // The block ends the job and the redirection of messages before the checks below look at
        // the messages and the folder.
        platform::ScopedMessageSink scoped(sink);
        brasswing::CXmlParser job(input);
        job.Convert();
    }
    ASSERT_EQ(sink.texts.size(), 2u);
    EXPECT_TRUE(sink.texts[0].starts_with("Failed to load " + input + "_tmp.x3d\nThe scene unpacks to more than "))
        << sink.texts[0];
    // The compile stage runs even after a failed load, and with no source to compile it adds the
    // second message.
    EXPECT_EQ(sink.texts[1], "Error in compiling: " + (dir / "bomb.as"));
    EXPECT_FALSE(std::filesystem::exists(dir / "bomb.as"));
    EXPECT_FALSE(std::filesystem::exists(input + "_tmp.x3d"));
}

TEST(CompressedInput, TemporaryFileNeverWritesThroughALink) {
    testing_support::TempDir dir;
    const std::string victim = dir / "victim.txt";
    WriteFile(victim, "keep me");
    WriteFile(dir / "box.x3d", Gzip("<X3D/>"));
    // The link sits exactly where the temporary file goes. Opening that name for writing would
    // follow it and overwrite victim.txt, so the link has to be replaced by a new file.
    std::filesystem::create_symlink(victim, dir / "box.x3d_tmp.x3d");
    const Unpack symlinked = RunUnpack(dir / "box.x3d");
    EXPECT_TRUE(symlinked.compressed);
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(symlinked.path));
    EXPECT_EQ(ReadFile(symlinked.path), "<X3D/>");

    std::filesystem::remove(symlinked.path);
    // A hard link is the same file under a second name, so is_symlink cannot tell it apart;
    // truncating it in place would empty the victim. The earlier result is removed first because a
    // link cannot be created over an existing name.
    std::filesystem::create_hard_link(victim, dir / "box.x3d_tmp.x3d");
    RunUnpack(dir / "box.x3d");
    EXPECT_EQ(ReadFile(victim), "keep me");
}

// Tests run as root, whom folder permissions do not stop; a folder in the
// temporary file's place makes its creation fail all the same.
TEST(CompressedInput, UncreatableTemporaryMakesNoFileButPathIsReplaced) {
    testing_support::TempDir dir;
    WriteFile(dir / "box.x3d", Gzip("<X3D/>"));
    std::filesystem::create_directory(dir / "box.x3d_tmp.x3d");
    const Unpack result = RunUnpack(dir / "box.x3d");
    // True says that the input was recognised as gzip, not that it was unpacked.
    EXPECT_TRUE(result.compressed);
    EXPECT_EQ(result.path, dir / "box.x3d_tmp.x3d");
    EXPECT_TRUE(std::filesystem::is_directory(result.path)) << "a folder in the way is left alone";
    EXPECT_TRUE(result.messages.empty());
}

}  // namespace
