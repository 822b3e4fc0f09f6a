// A wx assertion in these tests fails the running test instead of opening a
// dialog that would wait for a click.

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion in " << function.utf8_str() << ": "
                                          << condition.utf8_str() << " " << message.utf8_str();
}

class WxAssertsFail : public ::testing::Environment {
public:
    void SetUp() override { wxSetAssertHandler(FailOnAssert); }
};

[[maybe_unused]] ::testing::Environment* const kWxAssertsFail =
    ::testing::AddGlobalTestEnvironment(new WxAssertsFail);

}  // namespace
