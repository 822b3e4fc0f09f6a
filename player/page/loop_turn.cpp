#include "loop_turn.h"

namespace player {
namespace {

// How soon a wait that is running is looked at again.
constexpr guint kRetryMs = 20;

}  // namespace

LoopTurn::~LoopTurn() {
    if (m_source != 0) g_source_remove(m_source);
}

void LoopTurn::Ask() {
    if (m_source != 0) return;
    const auto run = [](gpointer self) -> gboolean {
        auto* turn = static_cast<LoopTurn*>(self);
        turn->m_source = 0;
        if (NestedWait::Running()) {
            turn->Ask();
        } else {
            turn->m_action();
        }
        return G_SOURCE_REMOVE;
    };
    // An idle source would spin a nested loop that has nothing else to do.
    m_source = NestedWait::Running() ? g_timeout_add(kRetryMs, run, this) : g_idle_add(run, this);
}

}  // namespace player
