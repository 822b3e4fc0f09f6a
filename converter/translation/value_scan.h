#pragma once
// What a field value looks like: the flags that choose its literal form.

#include <string_view>

namespace brasswing {

struct ValueFlags {
    bool numeric = true;     // a list of decimal numbers: no other character, no other token
    bool quoted = false;     // the first significant character is a double quote
    bool separated = false;  // a numeric value: a space, comma or line feed was met
};

// Only the start of the value sets the flags; the rest can only clear numeric.
ValueFlags ScanValue(std::string_view value);

// Without the leading and trailing white space (space, tab, LF, VT, FF, CR).
std::string_view TrimValue(std::string_view value);

}  // namespace brasswing
