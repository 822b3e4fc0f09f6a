#pragma once
// Takes the problems of a control's pages to the host's sink. A problem
// may be found while a call into the page waits in a nested event loop,
// where the host must not be entered: each is told later, from the event
// loop, once no such wait is running, in the order found. Without a sink
// they go to the terminal at once.

#include "loop_turn.h"
#include "problem.h"

#include "player/problems.h"

#include <deque>
#include <memory>

namespace player {

class ProblemCourier : public std::enable_shared_from_this<ProblemCourier> {
public:
    ProblemCourier() : m_turn([this] { Deliver(); }) {}
    ~ProblemCourier();
    ProblemCourier(const ProblemCourier&) = delete;
    ProblemCourier& operator=(const ProblemCourier&) = delete;

    // Null stops the telling; problems not yet told go to the terminal.
    void SetSink(IX3DProblemSink* sink);
    void Post(Problem problem);

private:
    void Deliver();

    IX3DProblemSink* m_sink = nullptr;  // one reference of ours
    std::deque<Problem> m_waiting;
    LoopTurn m_turn;
};

}  // namespace player
