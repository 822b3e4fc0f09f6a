#pragma once
// What the player has to tell the scene's author: X_ITE's warnings and
// errors, what the scene's scripts print, files that could not be read,
// XML that is not well-formed, loads that failed. A host reaches it by
// QueryInterface on the browser and registers a sink; the same rules of
// method order hold as in interfaces.h.
//
// The sink is called on the GUI thread from the event loop, never while a
// call into the player waits, so it may call the player in turn.

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

#include <string>
#include <string_view>

namespace player {

using com::HRESULT;
using com::IID;
using com::LONG;
using com::LPCOLESTR;

enum ProblemSeverity : LONG { kProblemError = 0, kProblemWarning = 1, kProblemInfo = 2 };

struct IX3DProblemSink : com::IUnknown {
    static constexpr IID kIid{0x3B8E61C2, 0x90A4, 0x4D6F, {0x8C, 0x12, 0x5E, 0xA7, 0x0B, 0x94, 0x2D, 0x61}};

    // 3: one problem. `file` is the file it lies in, relative to the
    // scene's folder ("" when none is known); `line` and `column` count
    // from 1, 0 when not known. Info is what the scene printed.
    virtual HRESULT OnProblem(LONG severity, LPCOLESTR file, LONG line, LONG column, LPCOLESTR text) = 0;
};

struct IX3DProblems : com::IUnknown {
    static constexpr IID kIid{0x3B8E61C3, 0x90A4, 0x4D6F, {0x8C, 0x12, 0x5E, 0xA7, 0x0B, 0x94, 0x2D, 0x61}};

    // 3: problems go to `sink` from now on; null stops them. The player
    // holds a reference until another sink takes its place or the control
    // goes. Without a sink the player writes them to the terminal: printed
    // text to standard output, the others to standard error.
    virtual HRESULT SetProblemSink(IX3DProblemSink* sink) = 0;
};

// "error", "warning", "note".
inline const char* ProblemSeverityWord(LONG severity) {
    return severity == kProblemError ? "error" : severity == kProblemWarning ? "warning" : "note";
}

// How a place is written, as compilers write it: "file:line:column",
// "file:line" or "file"; "" when there is no file.
inline std::string ProblemPlace(std::string_view file, LONG line, LONG column) {
    if (file.empty()) return {};
    std::string place(file);
    if (line > 0) place += ":" + std::to_string(line);
    if (line > 0 && column > 0) place += ":" + std::to_string(column);
    return place;
}

// A problem as compilers write theirs, for editors to read: "scene.x3d:6:5:
// error: text" ("note" for info). Lines of the text after the first are
// indented.
inline std::string CompilerLine(LONG severity, std::string_view file, LONG line, LONG column, std::string_view text) {
    const std::string place = ProblemPlace(file, line, column);
    std::string said = (place.empty() ? "" : place + ": ") + ProblemSeverityWord(severity) + ": ";
    for (const char c : text) {
        said += c;
        if (c == '\n') said += "  ";
    }
    return said;
}

// The line for a terminal, each message starting with the program's name:
// "pelorinpr: scene.x3d:6:5: error: text".
inline std::string ProblemLine(LONG severity, std::string_view file, LONG line, LONG column, std::string_view text) {
    return "pelorinpr: " + CompilerLine(severity, file, line, column, text);
}

}  // namespace player
