/*
 * Runs the hive command inside the test process through Hive(), which feeds it arguments and input
 * and collects the status and both outputs. A HiveSandbox is made first, so the commands work on
 * its hive. One test reads back through HiveKey what the command stored; the other checks raw
 * bytes and failures.
 */
#include "tools/hive/hive_command.h"

#include "platform/settings_hive.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Run {
    int status;
    std::string out;
    std::string err;
};

Run Hive(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = hivetool::RunHiveCommand(args, in, out, err);
    return {status, out.str(), err.str()};
}

TEST(HiveCli, SetStoresTextWithZeroThatProgramsRead) {
    testing_support::HiveSandbox hive;
    const std::string key = "HKEY_LOCAL_MACHINE\\Software\\Pelorin\\drellstudio\\swf";
    ASSERT_EQ(Hive({"set", key, "compPath", "/opt/x y/mxmlc"}).status, 0);
    auto opened = platform::HiveKey::Open(platform::HiveRoot::LocalMachine, "Software\\Pelorin\\drellstudio\\swf");
    ASSERT_TRUE(opened);
    // Fourteen characters and the zero that set adds make 15 bytes; get prints the text without
    // the zero.
    EXPECT_EQ(opened->QueryValue("compPath", 400), std::string("/opt/x y/mxmlc\0", 15));
    EXPECT_EQ(Hive({"get", key, "compPath"}).out, "/opt/x y/mxmlc\n");
    EXPECT_EQ(Hive({"list", "HKLM\\Software\\Pelorin"}).out, "drellstudio\\\n");
}

TEST(HiveCli, RawValuesAndErrors) {
    testing_support::HiveSandbox hive;
    const std::string raw("no zero \xff", 9);
    ASSERT_EQ(Hive({"set-raw", "HKCR\\Thing", "v"}, raw).status, 0);
    EXPECT_EQ(Hive({"get-raw", "HKCR\\Thing", "v"}).out, raw);
    EXPECT_EQ(Hive({"delete", "HKCR\\Thing", "v"}).status, 0);
    EXPECT_EQ(Hive({"get", "HKCR\\Thing", "v"}).status, 1);
    EXPECT_EQ(Hive({"get", "HKCU\\Thing", "v"}).status, 1);
    EXPECT_EQ(Hive({"get", "HKCR\\Missing", "v"}).status, 1);
    // Status 1 above means a key or value that is not there, 2 here means arguments that do not
    // fit.
    EXPECT_EQ(Hive({"set", "HKCR\\Thing"}).status, 2);
    EXPECT_EQ(Hive({}).status, 2);
    EXPECT_EQ(Hive({"where"}).out, hive.Path().string() + "\n");
}

}  // namespace
