#include "problem_courier.h"

#include "platform/com/wide_text.h"
#include "printable_text.h"

#include <cstdio>

namespace player {
namespace {

void WriteToTerminal(const Problem& problem) {
    if (problem.severity == Severity::Info) {
        std::fprintf(stdout, "%s\n", PrintableText(problem.text).c_str());
        std::fflush(stdout);
        return;
    }
    std::fprintf(stderr, "%s\n",
                 ProblemLine(static_cast<LONG>(problem.severity), PrintableText(problem.file), problem.line,
                             problem.column, PrintableText(problem.text))
                     .c_str());
    std::fflush(stderr);
}

}  // namespace

ProblemCourier::~ProblemCourier() {
    if (m_sink != nullptr) m_sink->Release();
    // A player that goes while its host still waits on a call (a screenshot
    // run ends the moment its picture is saved) has problems not handed on
    // yet: they are told on the terminal rather than lost.
    for (const Problem& problem : m_waiting) WriteToTerminal(problem);
}

void ProblemCourier::SetSink(IX3DProblemSink* sink) {
    if (sink != nullptr) sink->AddRef();
    if (m_sink != nullptr) m_sink->Release();
    m_sink = sink;
    if (m_sink != nullptr) return;
    for (const Problem& problem : m_waiting) WriteToTerminal(problem);
    m_waiting.clear();
}

void ProblemCourier::Post(Problem problem) {
    if (m_sink == nullptr) return WriteToTerminal(problem);
    m_waiting.push_back(std::move(problem));
    m_turn.Ask();
}

void ProblemCourier::Deliver() {
    // The sink may let go of the player, and with it of this courier.
    const std::shared_ptr<ProblemCourier> self = shared_from_this();
    while (m_sink != nullptr && !m_waiting.empty()) {
        const Problem problem = std::move(m_waiting.front());
        m_waiting.pop_front();
        // The sink may put another in its place, or none, while it is called.
        IX3DProblemSink* sink = m_sink;
        sink->AddRef();
        sink->OnProblem(static_cast<LONG>(problem.severity), com::WideFromUtf8(problem.file).c_str(), problem.line,
                        problem.column, com::WideFromUtf8(problem.text).c_str());
        sink->Release();
        // The sink may have called into the player, which may have waited.
        if (NestedWait::Running()) return m_turn.Ask();
    }
}

}  // namespace player
