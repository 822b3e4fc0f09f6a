#include "swf_writer.h"

#include "abc_block.h"
#include "abc_bytes.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <zlib.h>

namespace native {

namespace {

constexpr unsigned char kSwfVersion = 10;
enum Tag : std::uint16_t {
    kEnd = 0,
    kShowFrame = 1,
    kSetBackgroundColor = 9,
    kScriptLimits = 65,
    kFileAttributes = 69,
    kDoAbc = 82,
    kSymbolClass = 76,
};
constexpr std::uint32_t kLazyInitialize = 1;

void PutTagHeader(std::string& out, Tag tag, std::size_t length, bool longForm = false) {
    if (length >= 0x3F || longForm) {
        PutU16(out, static_cast<std::uint16_t>(tag << 6 | 0x3F));
        PutU32(out, static_cast<std::uint32_t>(length));
    } else {
        PutU16(out, static_cast<std::uint16_t>(tag << 6 | length));
    }
}

void PutTag(std::string& out, Tag tag, std::string_view body) {
    PutTagHeader(out, tag, body.size());
    out.append(body);
}

class DeflateFile {
public:
    explicit DeflateFile(std::FILE* out, int level) : m_out(out), m_buffer(new char[kBufferSize]) {
        if (deflateInit(&m_stream, level) != Z_OK) throw std::runtime_error("zlib failed to start");
    }
    ~DeflateFile() { deflateEnd(&m_stream); }
    DeflateFile(const DeflateFile&) = delete;
    DeflateFile& operator=(const DeflateFile&) = delete;

    void Write(std::string_view bytes) {
        // zlib takes at most 4 GB a call.
        while (!bytes.empty()) {
            const std::size_t n = std::min<std::size_t>(bytes.size(), 1u << 30);
            Run(bytes.substr(0, n), Z_NO_FLUSH);
            bytes.remove_prefix(n);
        }
    }
    void Finish() { Run({}, Z_FINISH); }
    std::uint64_t Written() const { return m_written; }

private:
    void Run(std::string_view bytes, int flush) {
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        m_stream.avail_in = static_cast<uInt>(bytes.size());
        int status;
        do {
            m_stream.next_out = reinterpret_cast<Bytef*>(m_buffer.get());
            m_stream.avail_out = static_cast<uInt>(kBufferSize);
            status = deflate(&m_stream, flush);
            if (status == Z_STREAM_ERROR) throw std::runtime_error("zlib failed");
            const std::size_t produced = kBufferSize - m_stream.avail_out;
            if (std::fwrite(m_buffer.get(), 1, produced, m_out) != produced) throw std::runtime_error("write failed");
            m_written += produced;
        } while (m_stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }

    // Uninitialised: only what zlib writes is touched.
    static constexpr std::size_t kBufferSize = 1 << 18;

    std::FILE* m_out;
    std::unique_ptr<char[]> m_buffer;
    z_stream m_stream{};
    std::uint64_t m_written = 0;
};

}  // namespace

std::uint64_t WriteSwf(const SceneClass& scene, std::FILE* out) {
    const AbcBlock abc = MakeAbcBlock(scene);

    // Everything before the ABC block, after the 8 bytes left uncompressed.
    std::string front;
    // The frame rectangle: 15-bit fields, 0 to 10000 and 0 to 7500 twips.
    for (const unsigned b : {0x78u, 0x00u, 0x04u, 0xE2u, 0x00u, 0x00u, 0x0Eu, 0xA6u, 0x00u}) {
        front.push_back(static_cast<char>(b));
    }
    PutU16(front, 24 << 8);  // 24.0 frames a second, 8.8 fixed point
    PutU16(front, 1);        // one frame
    PutTag(front, kFileAttributes, std::string_view("\x09\0\0\0", 4));  // ActionScript 3 and network use
    PutTag(front, kSetBackgroundColor, "\xFF\xFF\xFF");
    PutTag(front, kScriptLimits, std::string_view("\xE8\x03\x3C\x00", 4));
    const std::string_view abcName("merged", 7);  // with its terminating zero
    PutTagHeader(front, kDoAbc, 4 + abcName.size() + abc.Size(), true);
    PutU32(front, kLazyInitialize);
    front.append(abcName);

    std::string back;
    std::string symbols;
    PutU16(symbols, 1);
    PutU16(symbols, 0);  // character 0: the document class
    symbols.append(scene.name).push_back('\0');
    PutTag(back, kSymbolClass, symbols);
    PutTag(back, kShowFrame, {});
    PutTag(back, kEnd, {});

    const std::uint64_t total = 8 + front.size() + abc.Size() + back.size();
    if (total > 0xFFFFFFFFu) throw std::length_error("the SWF would pass 4 GB");
    std::string header("CWS");
    header.push_back(static_cast<char>(kSwfVersion));
    PutU32(header, static_cast<std::uint32_t>(total));
    if (std::fwrite(header.data(), 1, header.size(), out) != header.size()) throw std::runtime_error("write failed");

    // Speed over size once the scene is large: the SWF is still far smaller than its source.
    DeflateFile deflater(out, total > (4u << 20) ? 1 : Z_DEFAULT_COMPRESSION);
    for (const std::string_view part : {std::string_view(front), std::string_view(abc.head), abc.code,
                                        std::string_view(abc.tail), std::string_view(back)}) {
        deflater.Write(part);
    }
    deflater.Finish();
    if (std::fflush(out) != 0) throw std::runtime_error("write failed");
    return header.size() + deflater.Written();
}

}  // namespace native
