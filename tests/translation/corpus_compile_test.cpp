// Compiles translated corpus files with the real compiler front end. The
// JVM takes seconds per run, so a sample is compiled, several at a time;
// with X3DTOOLS_COMPILE_WHOLE_CORPUS=1 in the environment, every file is.

#include "platform/process_runner.h"
#include "tests/translation/corpus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Escapes, entities, CDATA, exponents, non-ASCII text, internal subset, odd
// containerFields and a file name that is no identifier.
const char* const kSample[] = {
    "web3d/examples/Basic/development/HelloWorld.x3d",
    "web3d/examples/Basic/development/TextExamples.x3d",
    "web3d/examples/Basic/development/UnquotedTokensNavigationInfoAndFontStyle.x3d",
    "web3d/examples/Basic/development/ScriptSyntaxExampleTest.x3d",
    "web3d/examples/Basic/development/SchemaTest.x3d",
    "web3d/examples/Basic/development/SpinGroupInternalSubsetDeclaration.x3d",
    "web3d/examples/Basic/development/TestContainerFieldValues.x3d",
    "web3d/examples/ConformanceNist/Appearance/Appearance/pixeltexture.x3d",
    "web3d/examples/ConformanceNist/BindableNodes/Viewpoint/jump_false.x3d",
    "web3d/examples/X3dForAdvancedModeling/HelloWorldScenes/HelloTaiwan.x3d",
    "xite/tests/browser/x_ite/Parser/files/X3D/doubleFields.x3d",
    "xite/tests/browser/x_ite/Parser/files/X3D/USE-NULL.x3d",
};

std::vector<fs::path> FilesToCompile() {
    const char* whole = std::getenv("X3DTOOLS_COMPILE_WHOLE_CORPUS");
    if (whole != nullptr && std::string(whole) == "1") return translation_test::CorpusFiles();
    std::vector<fs::path> files;
    for (const char* relative : kSample) files.push_back(translation_test::CorpusRoot() / "x3d" / relative);
    return files;
}

// Runs the compiler on every source as the conversion job does, a few at a time.
void CompileAll(const std::vector<std::string>& sources, const std::string& folder) {
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i; (i = next++) < sources.size();) {
            platform::RunAndWaitProcess({X3DTOOLS_COMPILER, "-target-player=10", sources[i]}, folder,
                                        std::chrono::minutes(10));
        }
    };
    std::vector<std::thread> workers;
    for (unsigned n = std::max(2u, std::thread::hardware_concurrency()); n > 0; --n) workers.emplace_back(worker);
    for (std::thread& thread : workers) thread.join();
}

TEST(CorpusCompile, TranslatedSourcesCompile) {
    if (::access(X3DTOOLS_COMPILER, X_OK) != 0) GTEST_SKIP() << "no compiler front end at " << X3DTOOLS_COMPILER;
    if (translation_test::CorpusFiles().empty()) GTEST_SKIP() << "no corpus at " << translation_test::CorpusRoot();
    // A compiler heap per parallel run that the machine can hold.
    ::setenv("MXMLC_JAVA_HEAP", "1g", 0);
    testing_support::TempDir dir;
    const std::vector<fs::path> files = FilesToCompile();
    std::vector<std::string> sources;
    for (const fs::path& file : files) {
        const translation_test::Translation result = translation_test::TranslateCopy(file, dir);
        ASSERT_TRUE(result.loaded && result.messages.empty()) << file;
        sources.push_back(fs::path(result.sourcePath).filename().string());
    }
    CompileAll(sources, dir.Path().string());
    std::size_t compiled = 0;
    for (const fs::path& file : files) {
        const bool swf = fs::exists(dir.Path() / fs::path(file.filename()).replace_extension(".swf"));
        compiled += swf ? 1 : 0;
        EXPECT_TRUE(swf) << file << " does not compile";
    }
    std::cout << compiled << " of " << files.size() << " corpus files compiled\n";
}

}  // namespace
