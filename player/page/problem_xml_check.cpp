/*
 * Tells whether a file is named as an XML scene and finds where its XML breaks. The file, gzipped
 * or plain, is read in chunks through zlib into a libxml2 push parser, so it is never held whole
 * in memory. Only syntax is judged, not whether the content makes a valid scene.
 */
#include "problem_xml_check.h"

#include "regular_file.h"

#include <libxml/parser.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <unistd.h>

namespace player {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A null message gives an empty text; libxml2 ends its messages with a newline, which goes here.
std::string Trimmed(const char* message) {
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

struct GzClose {
    void operator()(gzFile file) const { gzclose(file); }
};
struct ParserFree {
    void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
};

}  // namespace

bool IsXmlSceneFile(const std::filesystem::path& file) {
    std::filesystem::path name = file.filename();
    // "Room.X3D.GZ" becomes "Room.X3D" and so counts as ".x3d"; a plain "room.gz" does not count.
    if (Lower(name.extension().string()) == ".gz") name = name.stem();
    const std::string extension = Lower(name.extension().string());
    return extension == ".x3d" || extension == ".x3dz";
}

// Empty means no fault found: the XML is well-formed, or the file could not be opened or read.
std::optional<XmlFault> XmlFaultOf(const std::filesystem::path& file) {
    std::string why;
    const int fd = OpenRegularFile(file, why);
    if (fd < 0) return std::nullopt;
    // gzread reads a file that is not gzip as it is.
    const std::unique_ptr<gzFile_s, GzClose> input(gzdopen(fd, "rb"));
    // Until gzdopen succeeds the descriptor is still ours to close; afterwards gzclose closes it.
    if (!input) {
        ::close(fd);
        return std::nullopt;
    }
    // No handlers: nothing is built, only the syntax is followed.
    xmlSAXHandler nothing{};
    nothing.initialized = XML_SAX2_MAGIC;
    const std::unique_ptr<xmlParserCtxt, ParserFree> parser(
        xmlCreatePushParserCtxt(&nothing, nullptr, nullptr, 0, file.c_str()));
    if (!parser) return std::nullopt;
    xmlCtxtUseOptions(parser.get(), XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    std::array<char, 1 << 16> buffer{};
    for (;;) {
        const int count = gzread(input.get(), buffer.data(), static_cast<unsigned>(buffer.size()));
        if (count < 0) return std::nullopt;
        // The empty last chunk ends the document, which is how an element left open is noticed.
        if (xmlParseChunk(parser.get(), buffer.data(), count, count == 0 ? 1 : 0) != 0 || count == 0) break;
    }
    if (parser->wellFormed) return std::nullopt;
    const xmlError* error = xmlCtxtGetLastError(parser.get());
    if (error == nullptr) return XmlFault{0, 0, "The XML is not well-formed."};
    // For parser errors libxml2 keeps the column in int2.
    return XmlFault{error->line, error->int2, Trimmed(error->message)};
}

}  // namespace player
