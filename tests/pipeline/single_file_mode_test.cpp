/*
 * Runs the single-file conversion with a fake compiler and checks the exit status for an unusable
 * compiler path, a good scene, a missing input file and a document without a Scene element.
 */
#include "converter/frontend/single_file_mode.h"
#include "converter/pipeline/compiler_settings.h"

#include "platform/message_box.h"
#include "tests/support/fake_compiler.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(SingleFileMode, ExitStatusTellsTheOutcome) {
    testing_support::HiveSandbox hive;
    testing_support::TempDir dir;
    testing_support::FakeCompiler compiler(dir);
    testing_support::WriteFile(dir / "good.x3d", "<X3D><Scene/></X3D>");
    testing_support::WriteFile(dir / "noscene.x3d", "<X3D/>");

    // Catches the reported message so that its text can be compared below.
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink scoped(sink);
    // This case has to come first: the absence of good.as proves something only while no
    // conversion has run in this folder.
    brasswing::SetCompilerPath(dir / "missing-compiler");
    EXPECT_EQ(brasswing::RunSingleFileMode(dir / "good.x3d"), brasswing::kExitNotConfigured);
    EXPECT_EQ(sink.texts, std::vector<std::string>{brasswing::kCompilerNotConfiguredText});
    EXPECT_FALSE(std::filesystem::exists(dir / "good.as")) << "no job without a compiler";

    brasswing::SetCompilerPath(compiler.Path());
    EXPECT_EQ(brasswing::RunSingleFileMode(dir / "good.x3d"), brasswing::kExitConverted);
    EXPECT_EQ(brasswing::RunSingleFileMode(dir / "missing.x3d"), brasswing::kExitFailed);
    EXPECT_EQ(brasswing::RunSingleFileMode(dir / "noscene.x3d"), brasswing::kExitFailed);
}

}  // namespace
