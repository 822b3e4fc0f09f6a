#pragma once
// The collection of real X3D files written by others, beside the project.

#include <algorithm>
#include <filesystem>
#include <vector>

namespace translation_test {

inline std::filesystem::path CorpusRoot() { return X3DTOOLS_CORPUS_DIR; }

// Every .x3d file under the corpus, sorted; empty when the corpus is absent.
inline std::vector<std::filesystem::path> CorpusFiles() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root = CorpusRoot() / "x3d";
    if (!std::filesystem::is_directory(root)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".x3d") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace translation_test
