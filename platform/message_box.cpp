/*
 * Counts each user message and passes it to the one installed sink, which is standard error until
 * another is set.
 */
#include "message_box.h"

#include <cstdio>

namespace platform {
namespace {

std::string g_programName = "program";
StderrMessageSink g_stderrSink;
MessageSink* g_sink = &g_stderrSink;
std::size_t g_count = 0;

}  // namespace

void StderrMessageSink::Show(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", g_programName.c_str(), text.c_str());
    std::fflush(stderr);
}

void AfxMessageBox(const std::string& text) {
    ++g_count;
    g_sink->Show(text);
}

MessageSink* SetMessageSink(MessageSink* sink) {
    // The default sink is reported as null, so handing the result back to SetMessageSink restores
    // it.
    MessageSink* previous = g_sink == &g_stderrSink ? nullptr : g_sink;
    g_sink = sink != nullptr ? sink : &g_stderrSink;
    return previous;
}

void SetProgramName(std::string name) { g_programName = std::move(name); }

std::size_t MessageCount() { return g_count; }

}  // namespace platform
