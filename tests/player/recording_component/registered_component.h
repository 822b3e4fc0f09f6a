#pragma once
// A test with its own hive in which the recording component is registered
// under the player's ProgID, and a fresh record. At the end every object the
// component made must be gone, and none may have been misused.

#include "recording_component/recording_log.h"

#include "platform/com/component_registration.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

inline constexpr const char* kRecordingComponentPath = RECORDING_COMPONENT_PATH;

class RegisteredComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        recording::Reset();
        ASSERT_EQ(com::RegisterServer(kRecordingComponentPath), com::S_OK);
    }
    void TearDown() override {
        EXPECT_EQ(recording::LiveObjects(), 0) << Joined(recording::Log());
        EXPECT_EQ(recording::Misuses(), 0) << Joined(recording::Log());
    }

    // The record without reference counting, for call sequences.
    static std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (const std::string& line : recording::Log()) {
            if (!line.ends_with(" AddRef") && !line.ends_with(" Release")) calls.push_back(line);
        }
        return calls;
    }
    // What creating the component records: its factory makes the control,
    // which makes its browser, and goes.
    static std::vector<std::string> CreationCalls() {
        return {
            "factory/1 created", "factory/1 CreateInstance(null, IUnknown)", "control/1 created", "browser/1 created",
            "factory/1 destroyed",
        };
    }
    // The calls made to the component, without its objects' lifetimes.
    static std::vector<std::string> MethodCalls() {
        std::vector<std::string> calls;
        for (const std::string& line : Calls()) {
            if (!line.ends_with(" created") && !line.ends_with(" destroyed")) calls.push_back(line);
        }
        return calls;
    }
    // The latest call made to the component (objects it created since left out).
    static std::string LastCall() {
        const std::vector<std::string> calls = MethodCalls();
        return calls.empty() ? std::string() : calls.back();
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += "\n  " + line;
        return text;
    }

    HiveSandbox hive;
};

}  // namespace testing_support
