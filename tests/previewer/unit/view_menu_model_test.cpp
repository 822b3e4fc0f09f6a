// What the View menu makes of the player's answers: viewpoint texts a menu
// shows as they are, and the navigation types the scene allows.

#include "view_menu_model.h"

#include <gtest/gtest.h>

namespace {

using pelorinpr::ViewpointMenuText;

// A description of nothing but white space counts as empty and gives way to the name. The index
// starts at 0 and the shown number at 1, so index 2 reads "Viewpoint 3". An ampersand is doubled
// because a menu takes a single one as the mark of an access key.
TEST(ViewMenuModel, AViewpointReadsAsItsDescriptionElseItsNameElseItsPlace) {
    const struct {
        const char* name;
        std::string description;
        int index;
        std::string text;
    } cases[] = {
        {"Front", "Entrance hall", 0, "Entrance hall"},
        {"Front", "", 1, "Front"},
        {"", "", 2, "Viewpoint 3"},
        {"Front", " \t\n ", 0, "Front"},
        {"", "Tom & Jerry", 0, "Tom && Jerry"},
        {"", "Two\tcolumns\nand lines", 0, "Two columns and lines"},
        {"", std::string(70, 'x'), 0, std::string(60, 'x') + "\xE2\x80\xA6"},
        {"", "\xC3\xA9t\xC3\xA9 \xE2\x80\x94 p\xC3\xA8re", 0, "\xC3\xA9t\xC3\xA9 \xE2\x80\x94 p\xC3\xA8re"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ViewpointMenuText({c.name, c.description}, c.index), c.text) << c.name << "/" << c.description;
    }
    // Cut by characters, never inside one.
    std::string accents;
    // Each accented letter takes two bytes, so 61 of them are one over the limit of 60 characters,
    // and the 120 bytes kept are exactly 60 letters.
    for (int i = 0; i < 61; ++i) accents += "\xC3\xA9";
    EXPECT_EQ(ViewpointMenuText({"", accents}, 0), accents.substr(0, 120) + "\xE2\x80\xA6");
}

TEST(ViewMenuModel, NavigationTypesTheSceneAllowsAndTheOneInUse) {
    // Slots in the array are fixed per type, whatever the scene allows: these three set slots 0, 2
    // and 4, and current is the slot of FLY, 2, not its place in the text.
    const auto choice = pelorinpr::ReadNavigationChoice("EXAMINE FLY LOOKAT", "FLY");
    EXPECT_EQ(choice.allowed, (std::array<bool, 6>{true, false, true, false, true, false}));
    EXPECT_EQ(choice.current, 2);

    const auto all = pelorinpr::ReadNavigationChoice("EXAMINE WALK FLY PLANE LOOKAT NONE", "NONE");
    EXPECT_EQ(all.allowed, (std::array<bool, 6>{true, true, true, true, true, true}));
    EXPECT_EQ(all.current, 5);

    // A type without a slot gives -1, which must not be used as an index into allowed.
    const auto none = pelorinpr::ReadNavigationChoice("", "EXPLORE");
    EXPECT_EQ(none.allowed, (std::array<bool, 6>{}));
    EXPECT_EQ(none.current, -1);
}

}  // namespace
