/*
 * Cuts a scene path down for the window title and strips white space around it.
 */
#include "scene_path_text.h"

#include "string_table.h"

#include <algorithm>

namespace pelorinpr {

std::string TitleForScenePath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t backslash = path.rfind('\\');
    // npos is the largest size_t, so std::max alone would pick a separator that is missing.
    const std::size_t last = slash == std::string_view::npos   ? backslash
                             : backslash == std::string_view::npos ? slash
                                                                   : std::max(slash, backslash);
    std::string title = kTitlePrefix;
    // "/scenes/box.x3d" has its last separator at 7 and gives "box.x3d"; "/box.x3d" has it at 0
    // and stays whole.
    title += last != std::string_view::npos && last > 0 ? path.substr(last + 1) : path;
    return title;
}

std::string TrimScenePath(std::string_view path) {
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    const std::size_t end = path.find_last_not_of(kWhiteSpace);
    if (end == std::string_view::npos) return {};
    path = path.substr(0, end + 1);
    // Some other character was found above, so this search cannot come back with npos.
    return std::string(path.substr(path.find_first_not_of(kWhiteSpace)));
}

}  // namespace pelorinpr
