#pragma once
// What a field value looks like: the flags that choose its literal form.

#include <string>
#include <string_view>

namespace brasswing {

struct ValueFlags {
    bool numeric = true;     // a list of decimal numbers: no other character, no other token
    bool quoted = false;     // the first significant character is a double quote
    bool separated = false;  // a numeric value: a space, comma or line feed was met
    // A numeric value: two of its numbers stand apart by blanks alone that
    // hold no separator character (tabs, carriage returns).
    bool bareBlanks = false;
    // A numeric value whose numbers stand apart by one space, one comma, or a
    // comma and a space (the usual forms): its rewrite makes each of these
    // one comma.
    bool plainSeparators = true;
};

// Only the start of the value sets the flags; the rest can only clear numeric.
ValueFlags ScanValue(std::string_view value);

// Without the leading and trailing white space (space, tab, LF, VT, FF, CR).
std::string_view TrimValue(std::string_view value);

// A trimmed numeric value with every run of blanks that holds no separator
// character made one space, which the rewrite then makes a comma: bare, the
// numbers would stand side by side with no comma between them.
std::string SpaceBareBlanks(std::string_view trimmed);

}  // namespace brasswing
