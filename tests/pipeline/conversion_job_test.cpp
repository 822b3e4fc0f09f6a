/*
 * Runs complete conversion jobs on files in a temporary folder and checks what they leave behind:
 * the .as source, the .swf, the messages and the arguments the compiler received. The fixture
 * stores the path of a fake compiler in sandboxed settings, and its Convert helper runs one job
 * and returns the messages in the order shown. A job goes on to the compile stage even when
 * loading failed or no source was written, so one bad input can give several messages, and an
 * older source on disk affects the outcome.
 */
#include "converter/pipeline/compiler_settings.h"
#include "converter/pipeline/xml_parser.h"

#include "platform/message_box.h"
#include "tests/support/fake_compiler.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr const char* kScene = "<X3D><Scene/></X3D>";

class ConversionJob : public ::testing::Test {
protected:
    void SetUp() override { brasswing::SetCompilerPath(compiler.Path()); }

    std::vector<std::string> Convert(const std::string& input) {
        // Declared before the redirection and the job, so it is destroyed after both of them.
        platform::RecordingMessageSink sink;
        platform::ScopedMessageSink scoped(sink);
        brasswing::CXmlParser job(input);
        job.Convert();
        return sink.texts;
    }

    // Members are built in this order and destroyed in reverse: the sandbox exists before SetUp
    // stores the compiler path, and the folder exists before the compiler that is given it.
    testing_support::HiveSandbox hive;
    testing_support::TempDir dir;
    testing_support::FakeCompiler compiler{dir};
};

TEST_F(ConversionJob, PlainSceneGivesSourceAndSwf) {
    WriteFile(dir / "box.x3d", kScene);
    EXPECT_TRUE(Convert(dir / "box.x3d").empty());
    const std::string source = ReadFile(dir / "box.as");
    EXPECT_TRUE(source.starts_with("package {\nimport flash.display.Sprite;\npublic class box extends Sprite {\n"
                                   "public function box(){}\npublic var scene:Object = {\n"))
        << source;
    EXPECT_TRUE(source.ends_with("};\n}}\n")) << source;
    EXPECT_EQ(source.find('\r'), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "box.swf"));
    // The compiler runs in the scene's folder and gets the source by its bare name; the first
    // argument is the compiler's own path.
    EXPECT_EQ(compiler.Log(), "cwd=" + dir.Path().string() + "\narg=" + compiler.Path() + "\narg=-target-player=10\narg=box.as\n");
}

TEST_F(ConversionJob, UnreadableInputShowsThreeMessagesInTurn) {
    const std::string input = dir / "missing.x3d";
    const auto messages = Convert(input);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "Error: Could not open File " + input);
    EXPECT_TRUE(messages[1].starts_with("Failed to load " + input + "\n")) << messages[1];
    EXPECT_GT(messages[1].size(), ("Failed to load " + input + "\n").size()) << "the reason follows";
    EXPECT_EQ(messages[2], "Error in compiling: " + (dir / "missing.as"));
    EXPECT_NE(compiler.Log(), "") << "the compile stage runs in every case";
}

TEST_F(ConversionJob, FailureRows) {
    struct Case {
        std::string label;
        std::string content;
        std::vector<std::string> messagePrefixes;
    };
    const std::string as = dir / "s.as";
    // Prefixes are compared one by one and their number must match. The first two rows fail to
    // load and so give two messages. The next two load without complaint but yield no source,
    // which shows up as a compile error alone.
    const std::vector<Case> cases = {
        {"not well-formed", "<X3D><Scene></X3D>", {"Failed to load " + (dir / "s.x3d") + "\n", "Error in compiling: " + as}},
        {"empty file", "", {"Failed to load " + (dir / "s.x3d") + "\n", "Error in compiling: " + as}},
        {"no Scene child", "<X3D><head/></X3D>", {"Error in compiling: " + as}},
        {"root is Scene", "<Scene/>", {"Error in compiling: " + as}},
        {"compiler fails", "<X3D><Scene DEF='COMPILE_ERROR'/></X3D>", {"Error in compiling: " + as}},
    };
    for (const auto& c : cases) {
        // A source left by an earlier row would otherwise be compiled, and the rows that write
        // none would succeed.
        std::filesystem::remove(as);
        WriteFile(dir / "s.x3d", c.content);
        // Planted so that the check below proves a failed job removes the old SWF, rather than
        // merely not writing one.
        WriteFile(dir / "s.swf", "stale");
        const auto messages = Convert(dir / "s.x3d");
        ASSERT_EQ(messages.size(), c.messagePrefixes.size()) << c.label;
        for (std::size_t i = 0; i < messages.size(); ++i) {
            EXPECT_TRUE(messages[i].starts_with(c.messagePrefixes[i])) << c.label << ": " << messages[i];
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "s.swf")) << c.label << ": a stale SWF never survives a failure";
    }
}

TEST_F(ConversionJob, CompilerThatCannotStartIsACompileError) {
    // Replaces the path stored by SetUp with one where no file exists.
    brasswing::SetCompilerPath(dir / "no-compiler");
    WriteFile(dir / "box.x3d", kScene);
    EXPECT_EQ(Convert(dir / "box.x3d"), std::vector<std::string>{"Error in compiling: " + (dir / "box.as")});
    EXPECT_TRUE(std::filesystem::exists(dir / "box.as")) << "the source stays";
}

TEST_F(ConversionJob, OlderSourceIsCompiledWhenNoNewOneIsWritten) {
    WriteFile(dir / "old.as", "an older source");
    // The document loads but has no Scene, so no source is written and the older one stays in
    // place to be compiled.
    WriteFile(dir / "old.x3d", "<X3D/>");
    EXPECT_TRUE(Convert(dir / "old.x3d").empty());
    EXPECT_EQ(ReadFile(dir / "old.as"), "an older source");
    EXPECT_TRUE(std::filesystem::exists(dir / "old.swf"));
}

TEST_F(ConversionJob, UnwritableSourceCompilesWhatIsThere) {
    WriteFile(dir / "ro.x3d", kScene);
    std::filesystem::create_directory(dir / "ro.as");  // cannot be opened for writing, even by root
    const auto messages = Convert(dir / "ro.x3d");
    // The failed write shows no message of its own; the one message comes from the compile stage,
    // which finds a folder under the source's name.
    EXPECT_EQ(messages, std::vector<std::string>{"Error in compiling: " + (dir / "ro.as")});
}

TEST_F(ConversionJob, OddNamesReachTheCompilerAsOneArgument) {
    // Quotes, blanks, a command substitution and backquotes would be split or run if the command
    // went through a shell unquoted. The names with a leading minus or plus could be taken for
    // compiler options.
    for (const std::string name : {"my box", "it's \"q\"", "$(touch pwned)", "-help", "+help", "`id`;x"}) {
        // The log is compared as a whole, so the lines of the previous name must go first.
        compiler.ClearLog();
        const std::string input = dir / (name + ".x3d");
        WriteFile(input, kScene);
        EXPECT_TRUE(Convert(input).empty()) << name;
        const bool optionLike = name.starts_with('-') || name.starts_with('+');
        // The "./" prefix stops the argument from starting with an option character: -help becomes
        // ./-help.as.
        const std::string expectedArg = optionLike ? "./" + name + ".as" : name + ".as";
        EXPECT_EQ(compiler.Log(), "cwd=" + dir.Path().string() + "\narg=" + compiler.Path() +
                                      "\narg=-target-player=10\narg=" + expectedArg + "\n")
            << name;
        EXPECT_TRUE(std::filesystem::exists(dir / (name + ".swf"))) << name;
    }
    // The compiler runs in this folder, so an executed substitution would have created the file
    // here.
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(ConversionJob, CompressedInputIsConvertedAndTheTemporaryFileRemoved) {
    const std::string input = dir / "packed.x3d";
    gzFile out = gzopen(input.c_str(), "wb");
    gzputs(out, kScene);
    gzclose(out);
    const std::string packed = ReadFile(input);
    EXPECT_TRUE(Convert(input).empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "packed.swf"));
    EXPECT_FALSE(std::filesystem::exists(input + "_tmp.x3d"));
    EXPECT_EQ(ReadFile(input), packed);

    // Removes the eight-byte trailer and two bytes before it. The gzip start is intact, so the
    // file is still unpacked, but that fails and the load is reported under the temporary file's
    // name.
    WriteFile(input, packed.substr(0, packed.size() - 10));
    // Without this the source from the first conversion would compile and the second message would
    // not appear.
    std::filesystem::remove(dir / "packed.as");
    const auto messages = Convert(input);
    ASSERT_EQ(messages.size(), 2u) << testing::PrintToString(messages);
    EXPECT_TRUE(messages[0].starts_with("Failed to load " + input + "_tmp.x3d\n")) << messages[0];
    EXPECT_FALSE(std::filesystem::exists(input + "_tmp.x3d"));
}

TEST_F(ConversionJob, CompressedEndingsAreDroppedWhole) {
    for (const std::string stem : {"packed", "zipped", "Loud", "my scene"}) {
        // packed gets .x3dz, Loud gets .X3D.GZ in capitals, and the other two get .x3d.gz. The
        // whole ending must go: zipped.x3d.gz gives zipped.as, not zipped.x3d.as.
        const std::string ending = stem == "packed" ? ".x3dz" : stem == "Loud" ? ".X3D.GZ" : ".x3d.gz";
        const std::string input = dir / (stem + ending);
        gzFile out = gzopen(input.c_str(), "wb");
        gzputs(out, kScene);
        gzclose(out);
        EXPECT_TRUE(Convert(input).empty()) << input;
        // A blank cannot stand in a class name and becomes an underscore there, while the file
        // names keep it.
        const std::string className = stem == "my scene" ? "my_scene" : stem;
        EXPECT_TRUE(ReadFile(dir / (stem + ".as")).find("\npublic class " + className + " extends Sprite {\n") !=
                    std::string::npos)
            << input;
        EXPECT_TRUE(std::filesystem::exists(dir / (stem + ".swf"))) << input;
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    // Comparing the full listing also shows that no temporary file is left. Capitals sort before
    // small letters, so the Loud names come first.
    EXPECT_EQ(left, (std::vector<std::string>{"Loud.X3D.GZ", "Loud.as", "Loud.swf", "bin-fake", "my scene.as", "my scene.swf", "my scene.x3d.gz", "packed.as",
                                              "packed.swf", "packed.x3dz", "zipped.as", "zipped.swf",
                                              "zipped.x3d.gz"}));
}

TEST_F(ConversionJob, ShortInputPathTouchesNothing) {
    // Cutting three characters from "a.b" leaves nothing, so an output name built that way would
    // be just "swf". This unrelated file must survive the removal of old output.
    testing_support::WriteFile(dir / "swf", "unrelated");
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const auto messages = Convert("a.b");
    // Restored before the ASSERT, which would leave the test early with the process still inside a
    // folder about to be deleted.
    std::filesystem::current_path(cwd);
    ASSERT_FALSE(messages.empty());
    // The message names the input path itself, since no source name is derived from it, and the
    // empty log shows that the compiler was not started.
    EXPECT_EQ(messages.back(), "Error in compiling: a.b");
    EXPECT_EQ(ReadFile(dir / "swf"), "unrelated");
    EXPECT_EQ(compiler.Log(), "");
}

TEST_F(ConversionJob, BareFileNameCompilesInTheCurrentFolder) {
    WriteFile(dir / "bare.x3d", kScene);
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // The path has no folder part, so source and SWF must end up in the working folder, which is
    // dir at this moment.
    const auto messages = Convert("bare.x3d");
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "bare.swf"));
}

}  // namespace
