/*
 * Derives a conversion's output names by cutting a fixed number of characters off the end of a
 * path. SourcePathFor starts from the input path, and its result feeds the other two functions.
 * They don't check the ending, so they rely on the path closing with ".as".
 */
#include "converter/pipeline/derived_names.h"

#include "converter/pipeline/class_name.h"
#include "converter/pipeline/split_path.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace brasswing {
namespace {

// Lowers only the characters of `text`, so `ending` must be given in lower case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char wanted, char c) { return std::tolower(static_cast<unsigned char>(c)) == wanted; });
}

// Endings of compressed scenes that stand for one extension together.
constexpr std::array<std::string_view, 2> kCompressedEndings = {".x3dz", ".x3d.gz"};

}  // namespace

std::string SourcePathFor(const std::string& inputPath) {
    if (inputPath.size() <= 4) return {};
    // Tested before the general rule, which would turn "a.x3d.gz" into "a.x3das" instead of
    // "a.as".
    for (const std::string_view ending : kCompressedEndings) {
        if (EndsWithIgnoringCase(inputPath, ending)) return inputPath.substr(0, inputPath.size() - ending.size()) + ".as";
    }
    return inputPath.substr(0, inputPath.size() - 3) + "as";
}

std::string SwfPathFor(const std::string& sourcePath) {
    // The min stops the unsigned subtraction from wrapping when the path has fewer than 2
    // characters.
    return sourcePath.substr(0, sourcePath.size() - std::min<std::size_t>(2, sourcePath.size())) + "swf";
}

std::string ClassNameFor(const std::string& sourcePath) {
    std::string folder;
    std::string fileName;
    SplitPath(sourcePath, folder, fileName);
    // A separator at the very start still ends the folder as far as the file is concerned.
    if (!fileName.empty() && fileName.front() == '/') fileName.erase(0, 1);
    // "room.as" becomes "room"; a name under 3 characters becomes empty.
    fileName.resize(fileName.size() >= 3 ? fileName.size() - 3 : 0);
    return LegalClassName(fileName);
}

}  // namespace brasswing
