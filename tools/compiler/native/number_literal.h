#pragma once
// Decimal number literals, and the subtractions of them the converter writes
// for values such as "1-2", as the runtime ends up holding them.

#include <optional>
#include <string_view>

namespace native {

// `text` is a number, then optionally more numbers each after a `-`; the first
// may start with `-`. A number is digits with at most one `.` (at least one
// digit), then optionally e or E, an optional `-` and digits; leading zeros
// are decimal, as in AS3. The value is the subtraction from left to right in
// double arithmetic, which the full compiler folds the same way. Nothing when
// `text` has another form.
std::optional<double> NumberChainValue(std::string_view text);

}  // namespace native
