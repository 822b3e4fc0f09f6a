#pragma once

#include <string>

namespace brasswing::res {

// The text of a string resource; empty for an unknown id.
std::string LoadResourceString(int id);

}  // namespace brasswing::res
