#include "problem_courier.h"

#include "platform/com/wide_text.h"
#include "printable_text.h"

#include <cstdio>

namespace player {
namespace {

// How soon a wait that is running is looked at again.
constexpr guint kRetryMs = 20;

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
    if (m_source != 0) g_source_remove(m_source);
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
    Schedule(0);
}

void ProblemCourier::Schedule(guint delayMs) {
    if (m_source != 0) return;
    const auto run = [](gpointer self) -> gboolean {
        auto* courier = static_cast<ProblemCourier*>(self);
        courier->m_source = 0;
        courier->Deliver();
        return G_SOURCE_REMOVE;
    };
    // An idle source would spin a nested loop that has nothing else to do.
    m_source = delayMs == 0 ? g_idle_add(run, this) : g_timeout_add(delayMs, run, this);
}

void ProblemCourier::Deliver() {
    if (NestedWait::Running()) return Schedule(kRetryMs);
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
        if (NestedWait::Running()) return Schedule(kRetryMs);
    }
}

}  // namespace player
