// Registration of a component library in the hive and creation by ProgID.

#include "recording_component/registered_component.h"

#include "recording_component/recording_class.h"

#include "platform/com/com_ptr.h"
#include "platform/com/component_creation.h"
#include "platform/com/dispatch.h"
#include "platform/settings_hive.h"
#include "player/interfaces.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace com;
using platform::HiveKey;
using platform::HiveRoot;

// Registers the recording component in the test's own hive, finds its class by ProgID and creates
// it, comparing stored values, status codes and recorded calls with what is expected. The way
// leads from the ProgID to a class id, from there to a library path in the hive and on to that
// library's factory, and the failure table breaks it at one point per case. DefaultValueBytes
// reads values back with their end mark, and SetDefaultText stores them in the same form, so that
// a case can spoil a single entry.
std::string DefaultValueBytes(const std::string& keyPath) {
    const auto key = HiveKey::Open(HiveRoot::ClassesRoot, keyPath);
    if (!key) return "<no key>";
    return key->QueryValue("", 4096).value_or("<no value>");
}

// The closing null is part of the stored value, as it is in what registration writes, so a spoiled
// entry differs from a sound one in its text alone.
void SetDefaultText(const std::string& keyPath, const std::string& text) {
    ASSERT_TRUE(HiveKey::Create(HiveRoot::ClassesRoot, keyPath)->SetValue("", text + '\0'));
}

using ComponentCreation = testing_support::RegisteredComponentTest;

TEST_F(ComponentCreation, RegistrationWritesTheClassKeys) {
    const std::string expected = GuidToString(recording::kRecordingClsid);
    // Fixes the id and its written form by hand. The key paths below are built from the same text,
    // so they could not show by themselves that it had changed.
    ASSERT_EQ(expected, "{7DF24C9E-F221-42C2-A0DD-D7848A6DBB55}");
    EXPECT_EQ(DefaultValueBytes("pelorin.PelorinCtrl.1\\CLSID"), expected + '\0');
    EXPECT_EQ(DefaultValueBytes("pelorin.PelorinCtrl.1"), std::string("Recording test component") + '\0');
    EXPECT_EQ(DefaultValueBytes("CLSID\\" + expected + "\\InprocServer32"),
              std::string(testing_support::kRecordingComponentPath) + '\0');
    EXPECT_EQ(DefaultValueBytes("CLSID\\" + expected + "\\ProgID"), std::string("pelorin.PelorinCtrl.1") + '\0');
}

TEST_F(ComponentCreation, ProgIdGivesTheClassAndItsFactoryMakesTheObject) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(player::kPlayerProgId, &clsid), S_OK);
    EXPECT_EQ(clsid, recording::kRecordingClsid);

    ComPtr<IUnknown> control;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, IID_IUnknown, control.ReceiveVoid()), S_OK);
    ASSERT_TRUE(control);
    ComPtr<IDispatch> dispatch;
    EXPECT_EQ(control.As(dispatch), S_OK);
    EXPECT_TRUE(dispatch);
    // Both references must go before the record is read, since the control's end is recorded only
    // once the last one is released.
    dispatch.Reset();
    control.Reset();
    // Calls leaves out the AddRef and Release lines, so this sequence holds however many
    // references are taken on the way.
    std::vector<std::string> expected = CreationCalls();
    expected.insert(expected.end(),
                    {"control/1 QueryInterface(IDispatch)", "control/1 destroyed", "browser/1 destroyed"});
    EXPECT_EQ(Calls(), expected);
}

// Each case starts from a sound registration and spoils one thing, then checks the status and the
// reason told. The first two break the step from ProgID to class id; the others leave it whole and
// fail when the object is made. Paths that are not absolute must be refused as such, even where
// they would lead to a real library.
TEST_F(ComponentCreation, FailuresNameTheirCause) {
    const std::string libraryKey = ClassLibraryKey(recording::kRecordingClsid);
    const std::string folder = std::filesystem::path(testing_support::kRecordingComponentPath).parent_path();
    const std::string file = std::filesystem::path(testing_support::kRecordingComponentPath).filename();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        HRESULT expected;
        std::string reason;  // what LastCreationError tells, in part
    };
    const std::string hive = platform::HiveLocation().string();
    const Case cases[] = {
        {"ProgID not registered", [] { ASSERT_TRUE(HiveKey::Open(HiveRoot::ClassesRoot, "pelorin.PelorinCtrl.1\\CLSID")->DeleteValue("")); },
         CO_E_CLASSSTRING, "pelorin.PelorinCtrl.1 is not registered (settings hive " + hive + ")"},
        {"class id text malformed", [] { SetDefaultText("pelorin.PelorinCtrl.1\\CLSID", "{7DF24C9E}"); }, CO_E_CLASSSTRING,
         "no valid class id"},
        {"class without library", [&] { ASSERT_TRUE(HiveKey::Open(HiveRoot::ClassesRoot, libraryKey)->DeleteValue("")); },
         REGDB_E_CLASSNOTREG, "has no library"},
        {"library path relative to the working folder", [&] { SetDefaultText(libraryKey, "./" + file); }, CO_E_DLLNOTFOUND,
         "cannot load ./" + file + ": the path is not absolute"},
        {"library name for the search path", [&] { SetDefaultText(libraryKey, file); }, CO_E_DLLNOTFOUND,
         "the path is not absolute"},
        {"library missing", [&] { SetDefaultText(libraryKey, folder + "/missing.so"); }, CO_E_DLLNOTFOUND,
         "cannot load " + folder + "/missing.so: " + folder + "/missing.so: cannot open shared object file"},
        {"library without a class factory", [&] { SetDefaultText(libraryKey, LIBRARY_WITHOUT_EXPORTS); }, CO_E_ERRORINDLL,
         std::string(LIBRARY_WITHOUT_EXPORTS) + " is no component library"},
        {"factory refuses", [] { recording::SetOutcome("factory CreateInstance", recording::Outcome::Failure); }, E_FAIL,
         "refused to make an object"},
    };
    // The relative forms would name the component from its own folder.
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears an outcome set by an earlier case; registering again then restores the entries
        // that case deleted or overwrote. Without both, cases would depend on their order.
        recording::Reset();
        ASSERT_EQ(RegisterServer(testing_support::kRecordingComponentPath), S_OK);
        c.arrange();
        CLSID clsid{};
        HRESULT status = CLSIDFromProgID(player::kPlayerProgId, &clsid);
        // Creation is tried only with a class id in hand; otherwise the status of the ProgID
        // lookup is the one judged below.
        if (SUCCEEDED(status)) {
            void* object = &clsid;  // not null, so the failure must clear it
            status = CoCreateInstance(clsid, nullptr, IID_IUnknown, &object);
            EXPECT_EQ(object, nullptr);
        }
        EXPECT_EQ(status, c.expected);
        EXPECT_NE(LastCreationError().find(c.reason), std::string::npos) << LastCreationError();
        // Asked in each round and not just at teardown, so that an object left behind is reported
        // under the case that left it. A factory that refuses must itself be gone by now.
        EXPECT_EQ(recording::LiveObjects(), 0);
    }
    // The last case leaves a refusing factory and a failure reason behind. A fresh record and
    // registration let creation succeed, which shows that success empties the reason.
    recording::Reset();
    ASSERT_EQ(RegisterServer(testing_support::kRecordingComponentPath), S_OK);
    ComPtr<IUnknown> created;
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(player::kPlayerProgId, &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, IID_IUnknown, created.ReceiveVoid()), S_OK);
    EXPECT_EQ(LastCreationError(), "") << "a success leaves no reason behind";
    created.Reset();
}

// Three causes with three codes: a bare name is a wrong argument, an absolute path to no file is a
// library not found, and a library that exists but lacks the component exports is an error in the
// library.
TEST_F(ComponentCreation, RegistrationNeedsAnAbsolutePathToALibraryThatListsClasses) {
    EXPECT_EQ(RegisterServer("librecording_component.so"), E_INVALIDARG);
    EXPECT_EQ(RegisterServer("/nonexistent/library.so"), CO_E_DLLNOTFOUND);
    EXPECT_EQ(RegisterServer(LIBRARY_WITHOUT_EXPORTS), CO_E_ERRORINDLL);
}

}  // namespace
