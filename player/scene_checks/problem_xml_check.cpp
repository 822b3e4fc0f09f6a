#include "problem_xml_check.h"

#include "regular_file.h"

#include <libxml/parser.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <unistd.h>

namespace player {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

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

// The file's text as the parser asks for it, until the check is stopped.
struct Source {
    gzFile file;
    const std::function<bool()>& stopped;
    bool failed = false;
    std::optional<XmlFault> fault;
};

// The parser goes on after some faults; the first one is the author's.
void NoteFault(void* context, xmlErrorPtr error) {
    auto& source = *static_cast<Source*>(context);
    if (error == nullptr || error->level < XML_ERR_ERROR || source.fault) return;
    // Past 2^31 lines, or characters on a line, the parser's count wraps: no place then.
    const int line = std::max(error->line, 0);
    source.fault = XmlFault{line, line > 0 ? std::max(error->int2, 0) : 0, Trimmed(error->message)};
    if (error->ctxt != nullptr) xmlStopParser(static_cast<xmlParserCtxtPtr>(error->ctxt));
}

int ReadSource(void* context, char* buffer, int length) {
    auto& source = *static_cast<Source*>(context);
    const int count = source.stopped && source.stopped() ? -1 : gzread(source.file, buffer, static_cast<unsigned>(length));
    if (count < 0) source.failed = true;
    return count;
}

}  // namespace

bool IsXmlSceneFile(const std::filesystem::path& file) {
    std::filesystem::path name = file.filename();
    if (Lower(name.extension().string()) == ".gz") name = name.stem();
    const std::string extension = Lower(name.extension().string());
    return extension == ".x3d" || extension == ".x3dz";
}

std::optional<XmlFault> XmlFaultOf(const std::filesystem::path& file, const std::function<bool()>& stopped) {
    std::string why;
    const int fd = OpenRegularFile(file, why);
    if (fd < 0) return std::nullopt;
    // gzread reads a file that is not gzip as it is.
    const std::unique_ptr<gzFile_s, GzClose> input(gzdopen(fd, "rb"));
    if (!input) {
        ::close(fd);
        return std::nullopt;
    }
    Source source{input.get(), stopped, false, std::nullopt};
    // No handlers: nothing is built, only the syntax is followed. The parser
    // pulls the text as it goes: fed in pieces, it looked for the end of a
    // comment or attribute from its start again at every piece.
    xmlSAXHandler nothing{};
    nothing.initialized = XML_SAX2_MAGIC;
    nothing.serror = &NoteFault;
    const std::unique_ptr<xmlParserCtxt, ParserFree> parser(
        xmlCreateIOParserCtxt(&nothing, &source, &ReadSource, nullptr, &source, XML_CHAR_ENCODING_NONE));
    if (!parser) return std::nullopt;
    xmlCtxtUseOptions(parser.get(), XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlParseDocument(parser.get());
    if (source.failed || parser->wellFormed) return std::nullopt;
    return source.fault.value_or(XmlFault{0, 0, "The XML is not well-formed."});
}

}  // namespace player
