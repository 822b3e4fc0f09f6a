#pragma once
// Decimal number literals as the runtime reads them.

#include <string>

namespace native {

// The value of `text`, an optional `-`, then digits with at most one `.`
// (at least one digit), then optionally e or E, an optional `-` and digits.
// Leading zeros are decimal, as in AS3. The caller has checked the form.
double NumberValue(const std::string& text);

// True when `text` has exactly the form NumberValue takes.
bool IsNumberForm(const std::string& text);

}  // namespace native
