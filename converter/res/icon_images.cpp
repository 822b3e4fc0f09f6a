/*
 * Maps the main icon's id to its two XPM images, which the includes define inside the unnamed
 * namespace.
 */
#include "icon_images.h"

#include "resource.h"

namespace brasswing::res {
namespace {

#include "icon128_16.xpm"
#include "icon128_32.xpm"

}  // namespace

std::vector<const char* const*> IconImages(int id) {
    if (id == kIconMain) return {kIcon128Size16, kIcon128Size32};
    return {};
}

}  // namespace brasswing::res
