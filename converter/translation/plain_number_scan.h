#pragma once
// The usual numeric value told in one pass: the bulk of a large scene is
// long lists of numbers parted by one space, one comma or a comma and a space.

#include <string_view>

namespace brasswing {

// True when every token of `value` is a decimal number
// (-?(digits[.digits*]|.digits)([eE]-?digits)?), the tokens are parted by
// " ", ",", ", " or " ,", nothing stands before the first and at most one of
// these after the last. False says nothing: the value may still be numeric
// in another form.
bool IsPlainNumberList(std::string_view value);

}  // namespace brasswing
