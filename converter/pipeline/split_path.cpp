/*
 * Cuts a path at its last slash and drops that slash: "a/b.as" gives "a" and "b.as".
 */
#include "split_path.h"

namespace brasswing {

void SplitPath(const std::string& path, std::string& folder, std::string& fileName) {
    const std::size_t separator = path.rfind('/');
    if (separator != std::string::npos && separator > 0) {
        folder = path.substr(0, separator);
        fileName = path.substr(separator + 1);
    } else {
        folder.clear();
        fileName = path;
    }
}

}  // namespace brasswing
