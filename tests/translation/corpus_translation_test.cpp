/*
 * Translates every corpus file and checks that it loads without messages and that the written
 * source has the expected scene opening and ending.
 */
#include "tests/translation/corpus.h"

#include <gtest/gtest.h>

namespace {

TEST(CorpusTranslation, EveryFileConverts) {
    const auto files = translation_test::CorpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus at " << translation_test::CorpusRoot();
    testing_support::TempDir dir;
    for (const auto& file : files) {
        const translation_test::Translation result = translation_test::TranslateCopy(file, dir);
        ASSERT_TRUE(result.loaded) << file;
        // `front()` is evaluated only when the check fails, so the list is not empty there.
        EXPECT_TRUE(result.messages.empty()) << file << ": " << result.messages.front();
        const std::string source = testing_support::ReadFile(result.sourcePath);
        EXPECT_NE(source.find("\npublic var scene:Object = {\n"), std::string::npos) << file;
        EXPECT_TRUE(source.ends_with("\n};\n}}\n")) << file;
    }
}

}  // namespace
