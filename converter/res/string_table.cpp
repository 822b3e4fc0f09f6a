/*
 * Looks up resource strings by id; a new string needs its own case here.
 */
#include "string_table.h"

#include "resource.h"

namespace brasswing::res {

std::string LoadResourceString(int id) {
    switch (id) {
        case kStringAbout: return "&About Brasswing...";
        default: return {};
    }
}

}  // namespace brasswing::res
