// Where each setting lies in the hive, as other programs and earlier runs
// left it, and how long a value may be before it is none of ours.

#include "settings_store.h"

#include "platform/settings_hive.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using pelorinpr::Setting;

// Relative to the LocalMachine root, under which the test opens every key.
constexpr const char* kPreviewerKey = "Software\\PelorinPr\\Pelorin Player\\Settings";

// The store and the raw hive are played against each other: what WriteSetting stores is looked up
// by key and value name, and what SetValue stores is read back through ReadSetting. A wrong place
// can't hide behind a store that merely agrees with itself. The sandbox has to start without these
// values, since each case first expects nothing. Indexes count from 0 and value names from 1, so
// index 7 is File8.
TEST(SettingsStore, EachValueLiesInItsPlaceAndReadsUpToItsLimit) {
    const testing_support::HiveSandbox hive;
    const struct {
        const char* name;
        Setting setting;
        std::size_t index;
        std::string key;
        const char* value;
        std::size_t maxBytes;
    } cases[] = {
        {"reload on change", Setting::ReloadOnChange, 0, kPreviewerKey, "ReloadOnChange", 16},
        {"download from the network", Setting::DownloadFromNetwork, 0, kPreviewerKey, "DownloadFromNetwork", 16},
        {"window placement", Setting::WindowPlacement, 0, kPreviewerKey, "WindowPlacement", 64},
        {"the newest recent file", Setting::RecentFile, 0, std::string(kPreviewerKey) + "\\Recent File List", "File1",
         8192},
        {"the eighth recent file", Setting::RecentFile, 7, std::string(kPreviewerKey) + "\\Recent File List", "File8",
         8192},
        {"the scene path of an external reload", Setting::ScenePath, 0, "Software\\Tessmark, Inc.\\drellstudio\\Config",
         "tmpfile", PATH_MAX},
        {"shading", Setting::Shading, 0, kPreviewerKey, "Shading", 16},
        {"bounding boxes", Setting::BoundingBoxes, 0, kPreviewerKey, "BoundingBoxes", 16},
        {"axes", Setting::Axes, 0, kPreviewerKey, "Axes", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pelorinpr::ReadSetting(c.setting, c.index), std::nullopt);
        // The longest text, with its terminating zero.
        const std::string longest(c.maxBytes - 1, 'x');
        // The limit includes the terminating zero: with 16 bytes the longest text has 15
        // characters.
        ASSERT_TRUE(pelorinpr::WriteSetting(c.setting, longest, c.index));
        const auto key = platform::HiveKey::Open(platform::HiveRoot::LocalMachine, c.key);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->QueryValue(c.value, c.maxBytes), longest + '\0');
        EXPECT_EQ(pelorinpr::ReadSetting(c.setting, c.index), longest);

        // For a limit of 16 this stores 17 bytes. The value then reads as absent, not as a
        // shortened text.
        ASSERT_TRUE(key->SetValue(c.value, longest + "x" + '\0'));
        EXPECT_EQ(pelorinpr::ReadSetting(c.setting, c.index), std::nullopt) << "one byte more";

        // The length is given because a string built from the literal alone would stop at the
        // inner zero; 8 is 2 + 1 + 5, so the stored value has no zero at its end.
        ASSERT_TRUE(key->SetValue(c.value, std::string("in\0after", 8)));
        EXPECT_EQ(pelorinpr::ReadSetting(c.setting, c.index), "in") << "a text ends at its first zero";

        // One hive serves all cases, so each removes its value again; reading it afterwards gives
        // nothing, as before the first write.
        pelorinpr::DeleteSetting(c.setting, c.index);
        EXPECT_EQ(pelorinpr::ReadSetting(c.setting, c.index), std::nullopt);
    }
}

}  // namespace
