#include "converter/pipeline/class_name.h"

#include "converter/translation/compiler_library_names.h"
#include "converter/translation/reserved_words.h"
#include "converter/translation/runtime_names.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace brasswing {
namespace {

// The compiler reads names by the rules of its Java runtime, of Unicode 13:
// letters, letter numbers, marks, digits and connectors, and none assigned
// since. So of the identifier characters it refuses the few of other
// categories (U+00B7 MIDDLE DOT, U+2118, the Ethiopic digits...) and the
// newer ones; and the output does not change with the library's version.
constexpr int32_t kStartCategories = U_GC_L_MASK | U_GC_NL_MASK;
constexpr int32_t kPartCategories = kStartCategories | U_GC_MN_MASK | U_GC_MC_MASK | U_GC_ND_MASK | U_GC_PC_MASK;

bool CompilerKnows(UChar32 c) {
    UVersionInfo age;
    u_charAge(c, age);
    return age[0] < 13 || (age[0] == 13 && age[1] == 0);
}

bool IsNamePart(UChar32 c) {
    return c == '$' || (c >= 0 && u_hasBinaryProperty(c, UCHAR_XID_CONTINUE) && (U_GET_GC_MASK(c) & kPartCategories) != 0 &&
                        CompilerKnows(c));
}

bool IsNameStart(UChar32 c) {
    return c == '$' || c == '_' ||
           (u_hasBinaryProperty(c, UCHAR_XID_START) && (U_GET_GC_MASK(c) & kStartCategories) != 0 && CompilerKnows(c));
}

}  // namespace

std::string LegalClassName(std::string_view name) {
    std::string legal;
    legal.reserve(name.size() + 1);
    bool startsWell = false;
    const auto length = static_cast<int32_t>(name.size());
    for (int32_t at = 0; at < length;) {
        const int32_t from = at;
        UChar32 c = 0;
        // A byte that is not UTF-8 decodes to a negative value.
        U8_NEXT(name.data(), at, length, c);
        const bool part = IsNamePart(c);
        // A first character turned into '_' is a good start.
        if (from == 0) startsWell = !part || IsNameStart(c);
        if (part) {
            legal.append(name.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(at - from)));
        } else {
            legal += '_';
        }
    }
    if (!startsWell || IsReservedWord(legal) || IsRuntimeName(legal) || IsCompilerLibraryName(legal)) {
        legal.insert(legal.begin(), '_');
    }
    return legal;
}

}  // namespace brasswing
