#pragma once
// Takes what the pages of a control found under a click to the host's
// sink, from the event loop once no call into the player waits, as the
// problems go (problem_courier.h). Only the newest click waits to be told:
// one clicked since has made it old. Without a sink a pick is dropped.

#include "loop_turn.h"

#include "player/picking.h"

#include <memory>
#include <optional>
#include <string>

namespace player {

struct Pick {
    std::string typeName;  // "" when the click met no shape
    std::string name;
    std::string path;
    std::string file;  // relative to the scene's folder; "" when not found
    int line = 0;
    int column = 0;
};

class PickCourier : public std::enable_shared_from_this<PickCourier> {
public:
    PickCourier() : m_turn([this] { Deliver(); }) {}
    ~PickCourier();
    PickCourier(const PickCourier&) = delete;
    PickCourier& operator=(const PickCourier&) = delete;

    void SetSink(IX3DPickSink* sink);
    void Post(Pick pick);

private:
    void Deliver();

    IX3DPickSink* m_sink = nullptr;  // one reference of ours
    std::optional<Pick> m_waiting;
    LoopTurn m_turn;
};

}  // namespace player
