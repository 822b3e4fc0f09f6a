#pragma once

#include <vector>

namespace brasswing::res {

// The XPM images of an icon resource, smallest first; none for an unknown id.
std::vector<const char* const*> IconImages(int id);

}  // namespace brasswing::res
