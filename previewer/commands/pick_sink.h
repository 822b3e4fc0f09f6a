#pragma once
// The frame's sink for what a click on the view found: hands each pick on
// while the frame's pick command is there to take it. The player may hold
// it a little longer than that; from Disconnect on it takes nothing.

#include "player/picking.h"

#include <functional>
#include <string>

namespace pelorinpr {

struct PickedShape {
    std::string typeName;  // "" when the click met no shape
    std::string name;
    std::string path;
    std::string file;  // "" when its element was not found
    int line = 0;
    int column = 0;
};

class CPickSink final : public player::IX3DPickSink {
public:
    using Receiver = std::function<void(PickedShape)>;

    // With one reference, the caller's.
    explicit CPickSink(Receiver receiver) : m_receiver(std::move(receiver)) {}
    CPickSink(const CPickSink&) = delete;
    CPickSink& operator=(const CPickSink&) = delete;

    void Disconnect() { m_receiver = nullptr; }

    com::HRESULT QueryInterface(com::REFIID iid, void** object) override;
    com::ULONG AddRef() override { return ++m_references; }
    com::ULONG Release() override;
    com::HRESULT OnPick(com::LPCOLESTR typeName, com::LPCOLESTR name, com::LPCOLESTR path, com::LPCOLESTR file,
                        com::LONG line, com::LONG column) override;

private:
    ~CPickSink() = default;

    Receiver m_receiver;
    com::ULONG m_references = 1;
};

// How a pick reads in the status bar: "Shape 'Ball' at scene.x3d:5 (Left >
// Ball)"; for a click on no shape, that none is there.
std::string PickStatusText(const PickedShape& pick);
// The console row's text: the shape and its path; its place is the row's.
std::string PickRowText(const PickedShape& pick);

}  // namespace pelorinpr
