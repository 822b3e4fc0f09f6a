// The previewer registers the player installed beside it only when the
// user's hive names no player that loads.

#include "player_registration.h"

#include "recording_component/recording_class.h"

#include "platform/com/component_creation.h"
#include "platform/settings_hive.h"
#include "player/interfaces.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::HiveKey;
using platform::HiveRoot;

const std::string kRecordingPath = RECORDING_COMPONENT_PATH;
const std::string kMissingPath = "/nonexistent/libpelorin_player.so";

std::string RegisteredLibrary() {
    com::CLSID clsid{};
    if (com::FAILED(com::CLSIDFromProgID(player::kPlayerProgId, &clsid))) return "<none>";
    const auto key = HiveKey::Open(HiveRoot::ClassesRoot, com::ClassLibraryKey(clsid));
    const std::string bytes = key ? key->QueryValue("", 4096).value_or("") : "";
    return bytes.empty() ? "<none>" : bytes.substr(0, bytes.size() - 1);
}

// The NUL is part of the stored value, and RegisteredLibrary relies on it. A failed ASSERT_TRUE
// leaves only this helper, so the calling test runs on.
void SetText(const std::string& keyPath, const std::string& text) {
    ASSERT_TRUE(HiveKey::Create(HiveRoot::ClassesRoot, keyPath)->SetValue("", text + '\0'));
}

TEST(PlayerRegistration, OnlyARegistrationThatDoesNotLoadIsReplaced) {
    const std::string clsid = com::GuidToString(recording::kRecordingClsid);
    const std::string progIdKey = com::ProgIdClassKey(player::kPlayerProgId);
    const std::string libraryKey = com::ClassLibraryKey(recording::kRecordingClsid);
    struct Case {
        const char* hive;
        std::string registeredBefore;  // empty: the ProgID names no class
        std::string ownLibrary;
        bool loads;
        std::string registeredAfter;
    };
    // In the third row the own library is the missing path, so a wrong replacement would show up
    // as kMissingPath.
    const Case cases[] = {
        {"empty", "", kRecordingPath, true, kRecordingPath},
        {"a moved or removed copy", kMissingPath, kRecordingPath, true, kRecordingPath},
        {"a working player is kept", kRecordingPath, kMissingPath, true, kRecordingPath},
        {"nothing to register", "", kMissingPath, false, "<none>"},
        {"no own library found", kMissingPath, "", false, kMissingPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hive);
        // Both values are written anew for each case, because all cases share one hive.
        SetText(progIdKey, c.registeredBefore.empty() ? "" : clsid);
        SetText(libraryKey, c.registeredBefore);
        EXPECT_EQ(pelorinpr::EnsurePlayerRegistered(c.ownLibrary), c.loads);
        EXPECT_EQ(RegisteredLibrary(), c.registeredAfter);
    }
}

}  // namespace
