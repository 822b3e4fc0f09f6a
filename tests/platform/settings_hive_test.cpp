/*
 * Creates, opens and reads hive keys in a HiveSandbox, which has to exist before the first call so
 * that the keys land in its folder. A key is a real folder and its values come back byte for byte,
 * so the tests look both through HiveKey and at the file system. Turning bytes into text is a
 * separate step, tested without a hive.
 */
#include "platform/settings_hive.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::HiveKey;
using platform::HiveRoot;

namespace {

TEST(SettingsHive, LocationFollowsEnvironment) {
    testing_support::HiveSandbox hive;
    EXPECT_EQ(platform::HiveLocation(), hive.Path());
}

TEST(SettingsHive, OpenFailsUntilCreatedThenValuesRoundTripExactly) {
    testing_support::HiveSandbox hive;
    EXPECT_FALSE(HiveKey::Open(HiveRoot::LocalMachine, "Software\\A\\B"));
    auto created = HiveKey::Create(HiveRoot::LocalMachine, "Software\\A\\B");
    ASSERT_TRUE(created);
    EXPECT_TRUE(std::filesystem::is_directory(hive.Path() / "HKEY_LOCAL_MACHINE" / "Software" / "A" / "B"));
    auto opened = HiveKey::Open(HiveRoot::LocalMachine, "Software\\A\\B");
    ASSERT_TRUE(opened);

    // The length is given because a plain literal would end at the zero inside. Five bytes fit a
    // limit of 5; a limit of 4 yields nothing instead of a cut value.
    const std::string bytes("x\0y\xff\n", 5);
    ASSERT_TRUE(opened->SetValue("v", bytes));
    EXPECT_EQ(opened->QueryValueSize("v"), 5u);
    EXPECT_EQ(opened->QueryValue("v", 5), bytes);
    EXPECT_FALSE(opened->QueryValue("v", 4)) << "a value larger than the buffer must not be read";
    EXPECT_FALSE(opened->QueryValue("missing", 100));
    EXPECT_FALSE(HiveKey::Open(HiveRoot::ClassesRoot, "Software\\A\\B")) << "roots are separate";
}

TEST(SettingsHive, OddNamesStayApartAndLeaveNoTemporaryFiles) {
    testing_support::HiveSandbox hive;
    auto key = HiveKey::Create(HiveRoot::LocalMachine, "K");
    ASSERT_TRUE(key);
    // %41 is the percent-encoding of A, so a scheme that escapes names that way must escape the
    // percent sign too, or the two would meet. The empty name holds a value like the others.
    const std::vector<std::string> names = {"a/b", "..", ".hidden", "%41", "A", ""};
    for (const auto& name : names) ASSERT_TRUE(key->SetValue(name, "value of " + name)) << name;
    for (const auto& name : names) EXPECT_EQ(key->QueryValue(name, 100), "value of " + name) << name;
    auto listed = key->ValueNames();
    std::sort(listed.begin(), listed.end());
    auto expected = names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    ASSERT_TRUE(key->SetValue("A", "second"));
    EXPECT_EQ(key->QueryValue("A", 100), "second");
    for (const auto& entry : std::filesystem::directory_iterator(key->Folder())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".tmp")) << entry.path();
    }
}

TEST(SettingsHive, TextEndsAtFirstZeroOrLastByte) {
    EXPECT_EQ(platform::TextFromValueBytes(std::string("abc\0def", 7)), "abc");
    EXPECT_EQ(platform::TextFromValueBytes("abc"), "abc");
    EXPECT_EQ(platform::TextFromValueBytes(std::string("\0", 1)), "");
}

}  // namespace
