// The component's table of calls into the page against the page's own:
// the same calls, each waiting for X_ITE's start the same way. The page
// answers with its table through a call for tests.

#include "hosted_player.h"

#include "bridge_calls.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

using namespace testing_support;

class BridgeAgreement : public HostedPlayerTest {};

TEST_F(BridgeAgreement, ThePageAnswersEveryCallOfTheTableAndNoOtherButItsTests) {
    // The page's modules run once its document is parsed: a load is what
    // waits for them.
    ASSERT_EQ(Load(kFixtures / "box_on_blue.x3d"), 1);
    std::map<std::string, bool> page;  // each call the component may make, and whether it waits for the start
    std::istringstream lines(AskPage("callNames"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        int waits = -1;
        int forTests = -1;
        ASSERT_TRUE(fields >> name >> waits >> forTests) << "a line the page's table cannot have: " << line;
        if (forTests == 0) page[name] = waits == 1;
    }
    ASSERT_FALSE(page.empty()) << "the page told no calls";
    for (const player::BridgeCall* call : player::kBridgeCalls) {
        const auto found = page.find(std::string(call->name));
        if (found == page.end()) {
            ADD_FAILURE() << call->name << " is not in the page's table";
            continue;
        }
        EXPECT_EQ(found->second, call->waitsForStart) << call->name << " waits for the start on one side only";
        page.erase(found);
    }
    for (const auto& [name, waits] : page) ADD_FAILURE() << name << " is in the page's table only";
}

}  // namespace
