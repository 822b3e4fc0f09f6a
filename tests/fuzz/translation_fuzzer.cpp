// libFuzzer target: the whole translation of an XML byte string, as a
// conversion job runs it before compiling: load the file, write the source.

#include "converter/pipeline/xml_parser.h"
#include "platform/message_box.h"
#include "tests/fuzz/literal_shape.h"
#include "tests/support/temp_dir.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

platform::RecordingMessageSink& Messages() {
    static platform::RecordingMessageSink sink;
    return sink;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetMessageSink(&Messages());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The job reads a path: each input goes through one file of this process.
    static const testing_support::TempDir folder;
    static const std::string input = folder / "FuzzScene.x3d";
    static const std::string source = folder / "FuzzScene.as";
    platform::RecordingMessageSink& sink = Messages();

    testing_support::WriteFile(input, std::string_view(reinterpret_cast<const char*>(data), size));
    ::unlink(source.c_str());
    sink.texts.clear();

    brasswing::CXmlParser job(input);
    const bool loaded = job.LoadDocument();
    if (loaded) job.WriteSceneFile();
    if (job.AsPath() != source) fuzz::Fail("the source path is not derived from the input path", job.AsPath());
    if (loaded && !sink.texts.empty()) fuzz::Fail("a loaded document showed a message", sink.texts.front());
    if (!loaded && (sink.texts.size() != 1 || !sink.texts.front().starts_with("Failed to load " + input + "\n"))) {
        fuzz::Fail("a failed load did not show exactly its one message", sink.texts.empty() ? "" : sink.texts.front());
    }
    if (!loaded || !std::filesystem::exists(source)) return 0;

    const std::string text = testing_support::ReadFile(source);
    if (!text.starts_with("package {\n") || text.find("\npublic var scene:Object = {\n") == std::string::npos ||
        !text.ends_with("\n};\n}}\n")) {
        fuzz::Fail("the source misses its class frame or scene lines", text);
    }
    fuzz::CheckLiteralShape(text);
    return 0;
}
