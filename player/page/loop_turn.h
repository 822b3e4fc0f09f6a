#pragma once
// What the player tells its host is told from the event loop, never while
// a call into the player waits in a nested loop (the host must not be
// entered there): a LoopTurn runs its action once the loop comes round
// with no such wait running. Asked again before it ran, it runs once.

#include <glib.h>

#include <functional>

namespace player {

// Counts the nested waits of the player running now.
class NestedWait {
public:
    NestedWait() { ++s_depth; }
    ~NestedWait() { --s_depth; }
    NestedWait(const NestedWait&) = delete;
    NestedWait& operator=(const NestedWait&) = delete;

    static bool Running() { return s_depth > 0; }

private:
    static inline int s_depth = 0;
};

class LoopTurn {
public:
    explicit LoopTurn(std::function<void()> action) : m_action(std::move(action)) {}
    ~LoopTurn();
    LoopTurn(const LoopTurn&) = delete;
    LoopTurn& operator=(const LoopTurn&) = delete;

    void Ask();

private:
    std::function<void()> m_action;
    guint m_source = 0;
};

}  // namespace player
