#pragma once
// Scene folders for the dialog and program tests.

#include "tests/support/temp_dir.h"

#include <zlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace frontend_test {

inline constexpr const char* kBoxScene = "<X3D><Scene><Transform><Shape><Box size='1 2 3'/></Shape></Transform></Scene></X3D>";
// Fails to load: the job shows its messages and goes on.
inline constexpr const char* kBrokenScene = "<X3D><Scene>";

inline void WriteGzipFile(const std::string& path, const std::string& text) {
    gzFile file = gzopen(path.c_str(), "wb");
    gzwrite(file, text.data(), static_cast<unsigned>(text.size()));
    gzclose(file);
}

// scenes/a.x3d, scenes/sub/b.x3d and the gzipped scenes/packed.x3d, beside a file that is no scene.
inline std::string MakeThreeScenes(const testing_support::TempDir& dir) {
    std::filesystem::create_directories(dir.Path() / "scenes/sub");
    testing_support::WriteFile(dir / "scenes/a.x3d", kBoxScene);
    testing_support::WriteFile(dir / "scenes/sub/b.x3d", kBoxScene);
    WriteGzipFile(dir / "scenes/packed.x3d", kBoxScene);
    testing_support::WriteFile(dir / "scenes/readme.txt", "not a scene");
    return dir / "scenes";
}

// The sources the compiler was run on, in order, from a compiler log of "arg=..." lines.
inline std::vector<std::string> CompiledSources(const std::string& log) {
    std::vector<std::string> sources;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("arg=") && line.ends_with(".as")) sources.push_back(line.substr(4));
    }
    return sources;
}

// The .as file name the job derives from a scene path.
inline std::string SourceNameOf(const std::string& scenePath) {
    return std::filesystem::path(scenePath.substr(0, scenePath.size() - 3) + "as").filename().string();
}

}  // namespace frontend_test
