// Runs the dialog tests inside a toolkit session on the display the suite
// runs under; without one they skip. Toolkit assertions fail the test.

#include "tests/frontend/gui_test.h"
#include "tests/support/toolkit_start.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

namespace {

bool g_toolkitUp = false;

void FailOnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << func.utf8_str() << ": " << cond.utf8_str() << " "
                                          << msg.utf8_str();
}

}  // namespace

namespace frontend_test {

void GuiTest::SetUp() {
    if (!g_toolkitUp) GTEST_SKIP() << "needs a display (the suite runs under Xvfb)";
    m_previousSink = platform::SetMessageSink(&messages);
}

void GuiTest::TearDown() {
    if (g_toolkitUp) platform::SetMessageSink(m_previousSink);
}

}  // namespace frontend_test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const bool listing = ::testing::GTEST_FLAG(list_tests);
    if (!listing && std::getenv("DISPLAY") != nullptr) {
        // With a display the tests must run: a toolkit that cannot start fails them.
        g_toolkitUp = testing_support::StartToolkit(argc, argv, [] { return new wxApp; }) && wxTheApp->CallOnInit();
        if (!g_toolkitUp) return 1;
        wxSetAssertHandler(FailOnToolkitAssert);
    }
    const int status = RUN_ALL_TESTS();
    if (g_toolkitUp) wxEntryCleanup();
    return status;
}
