#include "swf_writer.h"

#include "abc_block.h"
#include "abc_bytes.h"
#include "block_deflate.h"

#include <stdexcept>
#include <string>
#include <string_view>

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
constexpr int kFastLevel = 1;
constexpr int kDefaultLevel = 6;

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

    const std::string_view body[] = {front, abc.head, abc.code, abc.tail, back};
    // Speed over size once the scene is large: the SWF is still far smaller than its source.
    const std::uint64_t packed =
        WriteDeflated(body, total > (4u << 20) ? kFastLevel : kDefaultLevel, UsableProcessors(), out);
    if (std::fflush(out) != 0) throw std::runtime_error("write failed");
    return header.size() + packed;
}

}  // namespace native
