// What the player remembers of a scene's view across its instances: only a
// real view replaces the one kept, so a load that failed or had not ended
// loses nothing.

#include "view_memory.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewMemory, OnlyARealViewReplacesTheKeptOne) {
    const std::string navigated = R"({"viewpoint":"Front","position":[1,2,3]})";
    const std::string later = R"({"viewpoint":"Front","position":[4,5,6]})";
    const struct {
        const char* name;
        std::string told;
        std::string kept;
    } cases[] = {
        {"a real view replaces it", later, later},
        {"nothing shown (a failed or unfinished load)", "", navigated},
        {"no viewpoint bound", "null", navigated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player::ViewMemory memory;
        memory.RememberView("/s/park.x3d", navigated);
        memory.RememberView("/s/park.x3d", c.told);
        EXPECT_EQ(memory.ViewOf("/s/park.x3d"), c.kept);
        EXPECT_EQ(memory.ViewOf("/s/lake.x3d"), "") << "each file keeps its own";
    }
}

}  // namespace
