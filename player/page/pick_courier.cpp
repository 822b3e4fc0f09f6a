/*
 * Keeps the newest pick until the event loop's turn comes, then hands it to the host's sink as
 * wide text.
 */
#include "pick_courier.h"

#include "platform/com/wide_text.h"

namespace player {

PickCourier::~PickCourier() {
    if (m_sink != nullptr) m_sink->Release();
}

void PickCourier::SetSink(IX3DPickSink* sink) {
    // Taken before the old reference is released, so setting the same sink again cannot destroy it
    // in between.
    if (sink != nullptr) sink->AddRef();
    if (m_sink != nullptr) m_sink->Release();
    m_sink = sink;
    if (m_sink == nullptr) m_waiting.reset();
}

void PickCourier::Post(Pick pick) {
    if (m_sink == nullptr) return;
    m_waiting = std::move(pick);
    m_turn.Ask();
}

void PickCourier::Deliver() {
    if (m_sink == nullptr || !m_waiting) return;
    // The sink may let go of the player, and with it of this courier.
    const std::shared_ptr<PickCourier> self = shared_from_this();
    const Pick pick = std::move(*m_waiting);
    // Emptied before the sink is called, so a pick posted from within OnPick is kept for a turn of
    // its own.
    m_waiting.reset();
    IX3DPickSink* sink = m_sink;
    // OnPick may lead to SetSink, which gives up the courier's own reference during the call.
    sink->AddRef();
    sink->OnPick(com::WideFromUtf8(pick.typeName).c_str(), com::WideFromUtf8(pick.name).c_str(),
                 com::WideFromUtf8(pick.path).c_str(), com::WideFromUtf8(pick.file).c_str(), pick.line, pick.column);
    sink->Release();
}

}  // namespace player
