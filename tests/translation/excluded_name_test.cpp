/*
 * Checks IsExcludedName against a table of names, covering letter case, position within the name
 * and near misses.
 */
#include "converter/translation/excluded_name.h"

#include <gtest/gtest.h>

namespace {

TEST(IsExcludedName, Table) {
    const struct {
        const char* name;
        bool excluded;
    } cases[] = {
        {"", true},
        {"normal", true},
        {"normalIndex", true},
        {"normalPerVertex", true},
        {"Normal", true},
        {"texNormals", true},
        {"ormal", false},
        {"ormalnormal", false},  // only the first occurrence counts
        {"containerField", true},
        {"colorIndex", true},
        {"color", true},
        {"colorPerVertex", false},
        {"Color", false},
        {"children", false},
        {"DEF", false},
    };
    // EXPECT lets the loop go on after a mismatch, and the printed name tells which row failed.
    for (const auto& c : cases) EXPECT_EQ(brasswing::IsExcludedName(c.name), c.excluded) << c.name;
}

}  // namespace
