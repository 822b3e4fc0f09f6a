#pragma once
// One thing the player has to tell the scene's author, as the page or the
// player itself found it.

#include <string>

namespace player {

enum class Severity { Error = 0, Warning = 1, Info = 2 };

struct Problem {
    Severity severity = Severity::Error;
    std::string file;  // relative to the scene's folder; "" when none is known
    int line = 0;      // from 1; 0 when not known
    int column = 0;    // from 1; 0 when not known
    std::string text;

    bool operator==(const Problem&) const = default;
};

}  // namespace player
