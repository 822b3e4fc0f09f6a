#pragma once
// What the View menu shows of the running scene, read from the player's
// answers: the viewpoints' menu texts, the bound one, the navigation types
// the scene allows and the one in use, the headlight and the pause.

#include "resource_ids.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pelorinpr {

struct ViewpointNames {
    std::string name;         // DEF name, "" when none
    std::string description;  // "" when none
};

// The navigation types in the order of the Navigation submenu's items.
inline constexpr std::array<std::string_view, kNavigationItems> kNavigationTypes = {
    "EXAMINE", "WALK", "FLY", "PLANE", "LOOKAT", "NONE"};

struct NavigationChoice {
    std::array<bool, kNavigationItems> allowed{};
    int current = -1;  // index into kNavigationTypes; -1 for a type the menu lacks
};

struct ViewMenuState {
    bool shown = false;  // a scene is shown; nothing else counts without one
    std::vector<std::string> viewpoints;  // menu texts, at most kMaxViewpointItems
    int bound = -1;
    NavigationChoice navigation;
    bool headlight = false;
    bool paused = false;
};

// A viewpoint's menu text: its description, else its DEF name, else
// "Viewpoint N" (N its place, from 1), on one line and with no mnemonic.
std::string ViewpointMenuText(const ViewpointNames& viewpoint, int index);

// From the player's answer: the allowed types separated by spaces, and the
// one in use.
NavigationChoice ReadNavigationChoice(std::string_view allowed, std::string_view current);

}  // namespace pelorinpr
