#pragma once
// The console's sink in the player: hands each problem on while the
// console is there to take it. The player may hold it a little longer
// than the console lives; from Disconnect on it takes nothing.

#include "problem_list.h"

#include "player/problems.h"

#include <functional>

namespace pelorinpr {

class CProblemSink final : public player::IX3DProblemSink {
public:
    using Receiver = std::function<void(ProblemRow)>;

    // With one reference, the caller's.
    explicit CProblemSink(Receiver receiver) : m_receiver(std::move(receiver)) {}
    CProblemSink(const CProblemSink&) = delete;
    CProblemSink& operator=(const CProblemSink&) = delete;

    void Disconnect() { m_receiver = nullptr; }

    com::HRESULT QueryInterface(com::REFIID iid, void** object) override;
    com::ULONG AddRef() override { return ++m_references; }
    com::ULONG Release() override;
    com::HRESULT OnProblem(com::LONG severity, com::LPCOLESTR file, com::LONG line, com::LONG column,
                           com::LPCOLESTR text) override;

private:
    ~CProblemSink() = default;

    Receiver m_receiver;
    com::ULONG m_references = 1;
};

}  // namespace pelorinpr
