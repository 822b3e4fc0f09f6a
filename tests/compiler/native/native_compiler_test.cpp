// The native compiler on literals whose values the full compiler's SWFs were
// measured to give, and on sources it must leave to the full compiler.

#include "refusal.h"
#include "scene_source.h"
#include "swf_writer.h"
#include "tests/compiler/native/literal_reader.h"
#include "tests/compiler/native/swf_scene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string SourceOf(const std::string& literal) {
    return "package {\nimport flash.display.Sprite;\npublic class c extends Sprite {\npublic function c(){}\n"
           "public var scene:Object = " + literal + ";\n}}\n";
}

// Compiles in memory; throws native::Refusal like the program's path.
std::string CompileSource(const std::string& source) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(
        fmemopen(const_cast<char*>(source.data()), source.size(), "rb"), std::fclose);
    native::SourceReader reader(in.get());
    const auto scene = native::ReadSceneSource(reader);
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&bytes, &size);
    const std::uint64_t written = native::WriteSwf(*scene, out);
    std::fclose(out);
    std::string swf(bytes, size);
    std::free(bytes);
    EXPECT_EQ(written, swf.size());
    return swf;
}

std::string SceneLines(const std::string& literal) {
    return scene_check::Canonical(scene_check::SwfSceneReader::Read(CompileSource(SourceOf(literal))).scene);
}

TEST(NativeCompiler, WritesTheClassTheConverterDeclares) {
    const scene_check::SwfScene swf = scene_check::SwfSceneReader::Read(CompileSource(SourceOf("{ a:1 }")));
    EXPECT_EQ(swf.version, 10);
    // FileAttributes, SetBackgroundColor, ScriptLimits, DoABC, SymbolClass, ShowFrame, End
    EXPECT_EQ(swf.tags, (std::vector<int>{69, 9, 65, 82, 76, 1, 0}));
    EXPECT_EQ(swf.documentClass, "c");
    EXPECT_EQ(swf.className, "c");
    EXPECT_EQ(swf.superName, "flash.display:Sprite");
}

struct ValueCase {
    const char* literal;
    const char* lines;  // what the full compiler's SWF gives the runtime
};

// Numbers as AS3 reads them: leading zeros are decimal, -0 stays negative,
// out-of-range exponents give the infinities or zero, rounding is correct.
TEST(NativeCompiler, ReadsValuesAsTheCompilersSwfGivesThem) {
    const ValueCase cases[] = {
        {"{ a:010, b:-0, c:.5, d:1., e:-5. }",
         "scene object 5\nscene[\"a\"] number 10 4024000000000000\nscene[\"b\"] number -0 8000000000000000\n"
         "scene[\"c\"] number 0.5 3fe0000000000000\nscene[\"d\"] number 1 3ff0000000000000\n"
         "scene[\"e\"] number -5 c014000000000000\n"},
        {"{ a:[-128,-129,32767,-32769,2147483648,-2147483649] }",
         "scene object 1\nscene[\"a\"] array 6\nscene[\"a\"][0] number -128 c060000000000000\n"
         "scene[\"a\"][1] number -129 c060200000000000\nscene[\"a\"][2] number 32767 40dfffc000000000\n"
         "scene[\"a\"][3] number -32769 c0e0002000000000\nscene[\"a\"][4] number 2147483648 41e0000000000000\n"
         "scene[\"a\"][5] number -2147483649 c1e0000000200000\n"},
        {"{ a:[1e400,-1e400,1e-400,-1e-400,9007199254740993,2.5e-324,00000000000000000000001] }",
         "scene object 1\nscene[\"a\"] array 7\nscene[\"a\"][0] number inf 7ff0000000000000\n"
         "scene[\"a\"][1] number -inf fff0000000000000\nscene[\"a\"][2] number 0 0000000000000000\n"
         "scene[\"a\"][3] number -0 8000000000000000\nscene[\"a\"][4] number 9007199254740992 4340000000000000\n"
         "scene[\"a\"][5] number 4.9406564584124654e-324 0000000000000001\nscene[\"a\"][6] number 1 3ff0000000000000\n"},
        // Holes as elisions: a comma right before ] adds none.
        {"{ a:[,], b:[1,], c:[,1], d:[1,,], e:[] }",
         "scene object 5\nscene[\"a\"] array 1\nscene[\"a\"][0] hole\nscene[\"b\"] array 1\n"
         "scene[\"b\"][0] number 1 3ff0000000000000\nscene[\"c\"] array 2\nscene[\"c\"][0] hole\n"
         "scene[\"c\"][1] number 1 3ff0000000000000\nscene[\"d\"] array 2\nscene[\"d\"][0] number 1 3ff0000000000000\n"
         "scene[\"d\"][1] hole\nscene[\"e\"] array 0\n"},
        // Escapes: \0 and other unknown ones are the character itself.
        {R"({ 'a-b':'\b\f\n\r\t\v', c:'\0\q\101\'', d:["\x41\u00e9\ud83d\ude00\"",'é'] })",
         "scene object 3\nscene[\"a-b\"] string \"\\x08\\x0C\\x0A\\x0D\\x09\\x0B\"\n"
         "scene[\"c\"] string \"0q101'\"\nscene[\"d\"] array 2\n"
         "scene[\"d\"][0] string \"A\\xC3\\xA9\\xF0\\x9F\\x98\\x80\\x22\"\nscene[\"d\"][1] string \"\\xC3\\xA9\"\n"},
        // The escapes the converter writes for the characters that end a line.
        {R"({ a:'\u2028\u2029\u0085', b:["\u2028"] })",
         "scene object 2\nscene[\"a\"] string \"\\xE2\\x80\\xA8\\xE2\\x80\\xA9\\xC2\\x85\"\n"
         "scene[\"b\"] array 1\nscene[\"b\"][0] string \"\\xE2\\x80\\xA8\"\n"},
        // Subtractions the converter writes for values such as "1-2", folded in doubles.
        {"{ a:[1-2,-2147483648-1,-0-0,0.1-0.3,-1e308-1e308,1e-3-2-1] }",
         "scene object 1\nscene[\"a\"] array 6\nscene[\"a\"][0] number -1 bff0000000000000\n"
         "scene[\"a\"][1] number -2147483649 c1e0000000200000\nscene[\"a\"][2] number -0 8000000000000000\n"
         "scene[\"a\"][3] number -0.19999999999999998 bfc9999999999999\nscene[\"a\"][4] number -inf fff0000000000000\n"
         "scene[\"a\"][5] number -2.9990000000000001 c007fdf3b645a1cb\n"},
        // Duplicate keys stay, in order, for the runtime to resolve as it does.
        {"{ a:1, b:{}, a:true, c:null }",
         "scene object 4\nscene[\"a\"] number 1 3ff0000000000000\nscene[\"b\"] object 0\n"
         "scene[\"a\"] boolean true\nscene[\"c\"] null\n"},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(SceneLines(c.literal), c.lines) << c.literal;
        // And the reader the fuzz target checks against agrees.
        const auto read = scene_check::LiteralReader::ReadScene(SourceOf(c.literal));
        ASSERT_TRUE(read.has_value()) << c.literal;
        EXPECT_EQ(scene_check::Canonical(*read), c.lines) << c.literal;
    }
}

TEST(NativeCompiler, NestsWithoutRecursionAndSharesConstants) {
    const int depth = 200000;
    std::string literal;
    for (int i = 0; i < depth; ++i) literal += "{a:[";
    literal += "'x'";
    for (int i = 0; i < depth; ++i) literal += "]}";
    const std::string swf = CompileSource(SourceOf(literal));
    // Each level costs a few bytes of code; the key and the text are stored once.
    EXPECT_LT(swf.size(), 100000u);
    EXPECT_EQ(SceneLines("{ a:'x', b:'x', x:1.5, y:1.5 }"),
              "scene object 4\nscene[\"a\"] string \"x\"\nscene[\"b\"] string \"x\"\n"
              "scene[\"x\"] number 1.5 3ff8000000000000\nscene[\"y\"] number 1.5 3ff8000000000000\n");
}

// The reader takes a number in place from its 1 MiB buffer; one that runs
// across the buffer's end is read whole all the same.
TEST(NativeCompiler, ReadsANumberAcrossTheReadersBuffer) {
    const std::string before = SourceOf("{ a:'");
    for (const std::size_t cut : {1u, 4u, 9u}) {
        const std::string padding((1u << 20) - before.size() - std::string("', b:").size() - cut, 'x');
        const std::string literal = "{ a:'" + padding + "', b:-12345.6789e-2 }";
        const std::string lines = SceneLines(literal);
        EXPECT_NE(lines.find("scene[\"b\"] number -123.456789 c05edd3c07ee0b0b"), std::string::npos)
            << cut << ": " << lines.substr(lines.find("scene[\"b\"]"));
    }
}

TEST(NativeCompiler, LeavesAnythingElseToTheFullCompiler) {
    const char* literals[] = {
        "{ a:- }", "{ a:e }", "{ a:. }", "{ a:1e }", "{ a:[1,-,2] }", "{ a:1.2.3 }", "{ a:--1 }", "{ a:1--2 }", "{ a:1- }", "{ a:1-e5 }",
        "{ a:+1 }", "{ a:1e+5 }", "{ a:x }", "{ class:1 }", "{ each:1 }", "{ a:1, }", "{ a:1 /* c */ }",
        R"({ a:'\x4' })", R"({ a:'\u004' })", R"({ a:'\u{41}' })", R"({ a:'\ud800' })", R"({ a:'\udc00' })",
        "{ a:'caf\xE9' }", "{ a:'\xC0\xAF' }", "{ a:'a\xE2\x80\xA8' }", "{ a:'a\nb' }", "{ a:'open }",
        "[1]", "{ a:1 } + 1", "{ 1:2 }", "{ a:1\f}",
    };
    for (const char* literal : literals) {
        EXPECT_THROW(CompileSource(SourceOf(literal)), native::Refusal) << literal;
    }
    const std::string shaped = SourceOf("{ a:1 }");
    // A fault far into a large literal, long after its start became code.
    std::string numbers;
    for (int i = 0; i < 400000; ++i) numbers += std::to_string(i) + ".5,";
    const std::string others[] = {
        SourceOf("{ a:[" + numbers + "x] }"),
        shaped.substr(0, shaped.size() - 1),
        shaped + "\n",
        "\xEF\xBB\xBF" + shaped,
        std::string(shaped).replace(shaped.find("function c"), 10, "function d"),
        std::string(shaped).replace(shaped.find("\n"), 1, "\r\n"),
    };
    for (const std::string& source : others) EXPECT_THROW(CompileSource(source), native::Refusal) << source;
}

}  // namespace
