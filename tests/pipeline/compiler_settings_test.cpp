/*
 * Checks how the compiler path is stored in the settings hive, read back, and judged to be
 * configured. Each test creates a HiveSandbox before it touches a setting. StoreRaw writes the
 * value's bytes directly, which lets the tests choose the exact length and the place of the zero
 * byte, while the other tests go through SetCompilerPath.
 */
#include "converter/pipeline/compiler_settings.h"

#include "platform/settings_hive.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using brasswing::GetCompilerPath;
using brasswing::IsCompilerConfigured;
using brasswing::SetCompilerPath;

namespace {

// A failed ASSERT leaves this helper but not the test that called it; the checks there then fail
// on their own.
void StoreRaw(const std::string& bytes) {
    auto key = platform::HiveKey::Create(platform::HiveRoot::LocalMachine, brasswing::kCompilerKeyPath);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetValue(brasswing::kCompilerValueName, bytes));
}

TEST(CompilerSettings, DefaultWhenNothingUsableIsStored) {
    testing_support::HiveSandbox hive;
    EXPECT_EQ(GetCompilerPath(), brasswing::DefaultCompilerPath()) << "no key";
    ASSERT_TRUE(platform::HiveKey::Create(platform::HiveRoot::LocalMachine, brasswing::kCompilerKeyPath));
    EXPECT_EQ(GetCompilerPath(), brasswing::DefaultCompilerPath()) << "key without value";
    // 399 letters and the zero byte make 400 bytes, one more than the longest value accepted in
    // the next test.
    StoreRaw(std::string(399, 'p') + '\0');
    EXPECT_EQ(GetCompilerPath(), brasswing::DefaultCompilerPath()) << "400 bytes is too long";
}

TEST(CompilerSettings, StoredTextIsReadExactly) {
    testing_support::HiveSandbox hive;
    const std::string longest(398, 'p');
    StoreRaw(longest + '\0');
    EXPECT_EQ(GetCompilerPath(), longest) << "399 bytes fit";
    StoreRaw("/no/zero/stored");
    EXPECT_EQ(GetCompilerPath(), "/no/zero/stored");
    // The explicit length keeps the inner zero: 4 + 1 + 4 = 9 bytes. Reading stops at that zero.
    StoreRaw(std::string("/cut\0rest", 9));
    EXPECT_EQ(GetCompilerPath(), "/cut");
}

TEST(CompilerSettings, SetCreatesTheKeyAndStoresTextUnchanged) {
    testing_support::HiveSandbox hive;
    SetCompilerPath("C:/flex/bin/mxmlc.exe");
    auto key = platform::HiveKey::Open(platform::HiveRoot::LocalMachine, "Software\\Pelorin\\drellstudio\\swf");
    ASSERT_TRUE(key);
    // The path has 21 characters, and the stored value includes its ending zero, hence 22. Key and
    // value name are spelled out here, so changing the constants alone makes this test fail.
    EXPECT_EQ(key->QueryValue("compPath", 400), std::string("C:/flex/bin/mxmlc.exe\0", 22));
    EXPECT_EQ(GetCompilerPath(), "C:/flex/bin/mxmlc.exe");
    SetCompilerPath("");
    EXPECT_EQ(GetCompilerPath(), "") << "an empty text is not replaced by the default";
}

TEST(CompilerSettings, ConfiguredWhenSomethingExistsAtThePath) {
    testing_support::HiveSandbox hive;
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "mxmlc", "");
    const std::vector<std::pair<std::string, bool>> cases = {
        {dir / "mxmlc", true},
        {dir.Path().string(), true},
        {dir / "missing", false},
        {"", false},
    };
    for (const auto& [path, configured] : cases) {
        SetCompilerPath(path);
        EXPECT_EQ(IsCompilerConfigured(), configured) << "'" << path << "'";
    }
}

}  // namespace
