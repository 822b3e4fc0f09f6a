/*
 * Exercises the batch behind the dialog without any window: filling the file list, handing files
 * out one at a time, and holding back timer ticks around a conversion. Start fills the list and
 * rewinds it, TakeNext then walks it until it returns false, and Convert runs a single job. After
 * a job, LoopCaughtUp has to be called before ticks are let through again.
 */
#include "converter/frontend/scene_batch.h"
#include "converter/pipeline/compiler_settings.h"

#include "platform/message_box.h"
#include "tests/support/fake_compiler.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(SceneBatch, TakesEveryFileOnceInListOrderAndStartsAfreshEachTime) {
    TempDir dir;
    for (const char* name : {"a.x3d", "b.x3d", "c.x3d"}) WriteFile(dir / name, "");
    brasswing::CSceneBatch batch;
    std::string path;
    int position = -1;
    EXPECT_FALSE(batch.TakeNext(path, position)) << "nothing before a start";

    batch.Start(dir.Path().string(), false);
    ASSERT_EQ(batch.Files().size(), 3u);
    EXPECT_EQ(batch.RangeUpper(), 3);
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(batch.TakeNext(path, position));
        EXPECT_EQ(path, *std::next(batch.Files().begin(), k));
        // Zero-based, so the first of three files comes with 0 and the last with 2.
        EXPECT_EQ(position, k) << "the bar shows the files taken before this one";
    }
    EXPECT_FALSE(batch.TakeNext(path, position));

    WriteFile(dir / "d.x3d", "");
    batch.Start(dir.Path().string(), false);
    EXPECT_EQ(batch.Files().size(), 4u) << "the list is refilled, not appended to";
    ASSERT_TRUE(batch.TakeNext(path, position));
    EXPECT_EQ(position, 0);

    // A failed scan must also drop the four files of the previous start.
    batch.Start(dir / "missing", false);
    EXPECT_TRUE(batch.Files().empty());
    EXPECT_FALSE(batch.TakeNext(path, position));
}

TEST(SceneBatch, RangeIsTheCountCutTo16Bits) {
    TempDir dir;
    // One file more than 65536, so the low 16 bits of the count are 1, as the range check expects.
    // The files stay empty because they are only listed.
    for (int i = 0; i < 65537; ++i) ::close(::open((dir / ("s" + std::to_string(i) + ".x3d")).c_str(), O_CREAT | O_WRONLY, 0644));
    brasswing::CSceneBatch batch;
    batch.Start(dir.Path().string(), false);
    EXPECT_EQ(batch.Files().size(), 65537u);
    EXPECT_EQ(batch.RangeUpper(), 1);
}

// A job's message box runs a message loop that delivers ticks; none of them
// may start a job, and the first tick after the job waits for the loop.
TEST(SceneBatch, HoldsBackTicksDuringAJobAndUntilTheLoopCaughtUp) {
    testing_support::HiveSandbox hive;
    TempDir dir;
    testing_support::FakeCompiler compiler(dir);
    brasswing::SetCompilerPath(compiler.Path());
    WriteFile(dir / "broken.x3d", "<X3D><Scene>");

    brasswing::CSceneBatch batch;
    // Asks the batch at the very moment a message is shown, which is while the job is still
    // running.
    struct TickProbe : platform::MessageSink {
        void Show(const std::string&) override { heldBack.push_back(batch->HoldsBackTicks()); }
        brasswing::CSceneBatch* batch;
        std::vector<bool> heldBack;
    } probe;
    probe.batch = &batch;
    // Installed before Convert so that the job's messages reach the probe.
    platform::ScopedMessageSink scoped(probe);

    EXPECT_FALSE(batch.HoldsBackTicks());
    batch.Convert(dir / "broken.x3d");
    ASSERT_FALSE(probe.heldBack.empty()) << "the broken scene shows its failures";
    EXPECT_EQ(std::count(probe.heldBack.begin(), probe.heldBack.end(), false), 0);
    // Convert has returned, but ticks stay held back until LoopCaughtUp is called.
    EXPECT_TRUE(batch.HoldsBackTicks());
    batch.LoopCaughtUp();
    EXPECT_FALSE(batch.HoldsBackTicks());
    // A scene that fails to load is still passed on to the compiler.
    EXPECT_NE(compiler.Log(), "") << "the job ran to its compile stage";
}

}  // namespace
