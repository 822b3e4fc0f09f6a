#include "tests/previewer/gui/gui_test_app.h"

#include "platform/gui/display.h"
#include "tests/support/toolkit_start.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A toolkit assertion would otherwise open a dialog and hang the run.
void FailOnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << func.utf8_str() << ": " << cond.utf8_str() << " "
                                          << msg.utf8_str();
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest discovery at build time) needs no display.
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    if (!platform::HasDisplay()) {
        std::fputs("these tests need a display: run them under xvfb-run\n", stderr);
        return 1;
    }
    if (!testing_support::StartToolkit(argc, argv, [] { return new testing_support::PreviewerTestApp; })) return 1;
    wxSetAssertHandler(FailOnToolkitAssert);
    const int status = RUN_ALL_TESTS();
    wxEntryCleanup();
    return status;
}
