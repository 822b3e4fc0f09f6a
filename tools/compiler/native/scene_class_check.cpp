#include "scene_class_check.h"

#include "names.h"
#include "refusal.h"

#include "converter/translation/compiler_library_names.h"
#include "converter/translation/reserved_words.h"
#include "converter/translation/runtime_names.h"

#include <array>
#include <cctype>
#include <fstream>
#include <string_view>

namespace native {
namespace {

// The converter names the class after its file, made an identifier. Of an
// ASCII name that is: every character but a letter, digit, '_' or '$'
// becomes '_', then a name beginning with a digit (or empty), a reserved
// word or a name the runtime or the compiler's library defines gets a '_'
// in front. Other names are left to the compiler.
bool NamedAfterFile(const std::string& name, std::string_view file) {
    if (!file.ends_with(".as")) return false;
    std::string legal(file.substr(0, file.size() - 3));
    for (char& c : legal) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) return false;
        if (!std::isalnum(byte) && c != '_' && c != '$') c = '_';
    }
    if (legal.empty() || std::isdigit(static_cast<unsigned char>(legal.front())) || brasswing::IsReservedWord(legal) ||
        brasswing::IsRuntimeName(legal) || brasswing::IsCompilerLibraryName(legal)) {
        legal.insert(legal.begin(), '_');
    }
    return legal == name;
}

}  // namespace

void CheckClassName(const std::string& name, const std::string& sourcePath, const std::string& takenNamesFile) {
    if (!IsAsciiIdentifier(name) || IsKeywordLike(name)) throw Refusal("a class name that is no plain name");
    const std::string_view file = std::string_view(sourcePath).substr(sourcePath.rfind('/') + 1);
    if (!NamedAfterFile(name, file)) throw Refusal("the class is not named after its file");
    // The names the class definition itself refers to.
    static constexpr std::array<std::string_view, 8> kOwnNames = {
        "scene", "flash", "Object", "Sprite", "EventDispatcher", "DisplayObject", "InteractiveObject",
        "DisplayObjectContainer"};
    for (const std::string_view own : kOwnNames) {
        if (name == own) throw Refusal("a class name the class's own code uses");
    }
    std::ifstream taken(takenNamesFile);
    if (!taken) throw Refusal("no list of the libraries' names at " + takenNamesFile);
    for (std::string line; std::getline(taken, line);) {
        if (line == name) throw Refusal("a class name the compiler's libraries define");
    }
}

}  // namespace native
