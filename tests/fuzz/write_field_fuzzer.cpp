// libFuzzer target: one field line of the scene literal, written both as the
// last field of its object and as one that others follow.
// Input: one byte whose low four bits give the indentation depth (every line
// feed of a value repeats the indentation, so a deep one only slows the run),
// then the name up to the first NUL byte, then the value, NUL bytes included.

#include "tests/fuzz/literal_shape.h"
#include "tests/translation/writer_harness.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string indent(data[0] & 0x0F, ' ');
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t nul = rest.find('\0');
    const std::string_view name = rest.substr(0, nul);
    const std::string_view value = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);

    const std::string text = translation_test::Field(name, value, false, indent);
    if (!text.starts_with(indent)) fuzz::Fail("the line does not start at the indentation", text);
    if (!text.ends_with(",\n") || text.size() < indent.size() + 2) {
        fuzz::Fail("the line does not end with its separator and a line feed", text);
    }
    // The last flag drops the separator and changes nothing else.
    const std::string lastText = translation_test::Field(name, value, true, indent);
    if (lastText != text.substr(0, text.size() - 2) + "\n") {
        fuzz::Fail("the last line differs from the others by more than its separator", lastText);
    }
    // A line feed inside the value continues the literal at the indentation.
    const std::string_view body = std::string_view(text).substr(0, text.size() - 1);
    for (std::size_t at = body.find('\n'); at != std::string_view::npos; at = body.find('\n', at + 1)) {
        if (body.substr(at + 1, indent.size()) != indent) fuzz::Fail("a continued line lost the indentation", text);
    }
    fuzz::CheckLiteralShape(text);
    return 0;
}
