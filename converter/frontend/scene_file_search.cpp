#include "scene_file_search.h"

#include "platform/file_find.h"

#include <dirent.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace brasswing {
namespace {

bool EndsInX3dAnyCase(const std::string& path) {
    const std::size_t n = path.size();
    return std::tolower(static_cast<unsigned char>(path[n - 3])) == 'x' && path[n - 2] == '3' &&
           std::tolower(static_cast<unsigned char>(path[n - 1])) == 'd';
}

}  // namespace

std::string MakeSearchPattern(const std::string& folder) {
    std::string pattern = folder;
    if (pattern.empty() || (pattern.back() != '/' && pattern.back() != '\\')) pattern += '/';
    return pattern + '*';
}

void CollectSceneFiles(std::list<std::string>& target, const std::string& pattern, bool recurse) {
    platform::CFileFind finder;
    bool more = finder.FindFile(pattern);
    while (more) {
        more = finder.FindNextFile();
        const std::string path = finder.GetFilePath();
        if (path.back() == '.') continue;
        if (finder.IsDirectory()) {
            // A linked folder is never entered: links can form loops, and a
            // search that follows them would never end.
            if (!recurse || finder.IsSymbolicLink() || finder.GetFileName().find("svn") != std::string::npos) continue;
            CollectSceneFiles(target, path + "/*", recurse);
        } else if (path.size() > 4 && EndsInX3dAnyCase(path)) {
            target.push_back(path);
        }
    }
}

std::string NoSceneFilesText(const std::string& folder) {
    // An empty text searches the root folder, so that is the folder to name.
    std::string text = "No scene files found in " + (folder.empty() ? std::string("/") : folder);
    std::string searched = MakeSearchPattern(folder);
    searched.pop_back();
    if (DIR* dir = ::opendir(searched.c_str())) {
        ::closedir(dir);
    } else {
        text += std::string("\n") + std::strerror(errno);
    }
    return text;
}

}  // namespace brasswing
