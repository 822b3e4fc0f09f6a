#pragma once
// The names the Flash runtime defines at its top level. A class of the
// default package named like one of them is no class of its own: the
// compiler drops it or reports a conflict, and the runtime has nothing to
// load. (Sprite, flash and scene, which the class's own lines name, compile
// and load as classes of their own.)

#include <algorithm>
#include <iterator>
#include <string_view>

namespace brasswing {

inline constexpr std::string_view kRuntimeNames[] = {
    // Classes of the top level.
    "ArgumentError", "Array", "Boolean", "Class", "Date", "DefinitionError", "Error", "EvalError", "Function",
    "int", "Math", "Namespace", "Number", "Object", "QName", "RangeError", "ReferenceError", "RegExp",
    "SecurityError", "String", "SyntaxError", "TypeError", "uint", "URIError", "Vector", "VerifyError", "XML",
    "XMLList",
    // Functions and constants of the top level.
    "decodeURI", "decodeURIComponent", "encodeURI", "encodeURIComponent", "escape", "isFinite", "isNaN",
    "isXMLName", "parseFloat", "parseInt", "trace", "unescape", "Infinity", "NaN", "undefined",
};

inline bool IsRuntimeName(std::string_view name) {
    return std::find(std::begin(kRuntimeNames), std::end(kRuntimeNames), name) != std::end(kRuntimeNames);
}

}  // namespace brasswing
