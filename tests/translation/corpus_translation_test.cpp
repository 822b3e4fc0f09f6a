#include "converter/pipeline/xml_parser.h"
#include "platform/message_box.h"
#include "tests/support/temp_dir.h"
#include "tests/translation/corpus.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Every corpus file loads and gets a complete source file; the copy keeps
// the written source out of the shared corpus.
TEST(CorpusTranslation, EveryFileConverts) {
    const auto files = translation_test::CorpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus at " << translation_test::CorpusRoot();
    testing_support::TempDir dir;
    for (const auto& file : files) {
        const std::string input = dir / file.filename().string();
        std::filesystem::copy_file(file, input, std::filesystem::copy_options::overwrite_existing);
        platform::RecordingMessageSink sink;
        platform::ScopedMessageSink scoped(sink);
        brasswing::CXmlParser job(input);
        ASSERT_TRUE(job.LoadDocument()) << file;
        job.WriteSceneFile();
        EXPECT_TRUE(sink.texts.empty()) << file << ": " << sink.texts.front();
        const std::string source = testing_support::ReadFile(job.AsPath());
        EXPECT_NE(source.find("\npublic var scene:Object = {\n"), std::string::npos) << file;
        EXPECT_TRUE(source.ends_with("\n};\n}}\n")) << file;
    }
}

}  // namespace
