// libFuzzer target: the compiler front end's native path on what the
// translation writes. Fed the same XML as the translation target, it
// translates each input and compiles the source natively; the native path
// may refuse a source, but a SWF it writes must build exactly the value our
// own reading of the literal gives.

#include "converter/pipeline/xml_parser.h"
#include "platform/message_box.h"
#include "refusal.h"
#include "scene_source.h"
#include "swf_writer.h"
#include "tests/compiler/native/literal_reader.h"
#include "tests/compiler/native/swf_scene.h"
#include "tests/fuzz/literal_shape.h"
#include "tests/support/temp_dir.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

platform::RecordingMessageSink& Messages() {
    static platform::RecordingMessageSink sink;
    return sink;
}

// The source the converter writes for the XML, if it writes one.
std::optional<std::string> Translate(std::string_view xml) {
    static const testing_support::TempDir folder;
    static const std::string input = folder / "FuzzScene.x3d";
    static const std::string source = folder / "FuzzScene.as";
    testing_support::WriteFile(input, xml);
    ::unlink(source.c_str());
    Messages().texts.clear();
    brasswing::CXmlParser job(input);
    if (job.LoadDocument()) job.WriteSceneFile();
    if (!std::filesystem::exists(source)) return std::nullopt;
    return testing_support::ReadFile(source);
}

// The SWF, or nothing when the native path leaves the source to the compiler.
std::optional<std::string> CompileNatively(const std::string& source) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(
        fmemopen(const_cast<char*>(source.data()), source.size(), "rb"), std::fclose);
    char* bytes = nullptr;
    std::size_t size = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(open_memstream(&bytes, &size), std::fclose);
    std::optional<std::string> swf;
    try {
        native::SourceReader reader(in.get());
        const auto scene = native::ReadSceneSource(reader);
        if (scene->name != "FuzzScene") fuzz::Fail("the class is not the one the converter named", source);
        native::WriteSwf(*scene, out.get());
        out.reset();
        swf.emplace(bytes, size);
    } catch (const native::Refusal&) {
        out.reset();
    }
    std::free(bytes);
    return swf;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetMessageSink(&Messages());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::string> source = Translate(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!source) return 0;
    const std::optional<std::string> swf = CompileNatively(*source);
    if (!swf) return 0;
    const std::optional<scene_check::Value> literal = scene_check::LiteralReader::ReadScene(*source);
    if (!literal) fuzz::Fail("the native path compiled a literal our reading does not take", *source);
    scene_check::SwfScene compiled;
    try {
        compiled = scene_check::SwfSceneReader::Read(*swf);
    } catch (const std::runtime_error& error) {
        fuzz::Fail(std::string("the SWF does not read back: ") + error.what(), *source);
    }
    if (compiled.version != 10 || compiled.documentClass != "FuzzScene" || compiled.className != "FuzzScene") {
        fuzz::Fail("the SWF does not define the document class FuzzScene, version 10", *source);
    }
    const std::string expected = scene_check::Canonical(*literal);
    const std::string got = scene_check::Canonical(compiled.scene);
    if (got != expected) fuzz::Fail("the SWF builds another value than the literal:\n" + got + "--- expected ---\n" + expected, *source);
    return 0;
}
