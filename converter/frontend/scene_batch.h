#pragma once
// One batch run of the conversion dialog, without the window: the list of
// scene files, the next one to take, and which timer ticks may start a job.

#include <cstdint>
#include <list>
#include <string>

namespace brasswing {

class CSceneBatch {
public:
    CSceneBatch() : m_posNext(m_fileList.end()) {}
    CSceneBatch(const CSceneBatch&) = delete;
    CSceneBatch& operator=(const CSceneBatch&) = delete;

    // Refills the list from the folder as typed and starts from its head.
    void Start(const std::string& folder, bool recurse);
    // The progress range's upper bound: the number of files cut to 16 bits.
    std::uint16_t RangeUpper() const { return static_cast<std::uint16_t>(m_fileList.size()); }

    // Takes the next file; false when the list is used up. `position` is the
    // number of files taken before it, which the bar shows while it converts.
    bool TakeNext(std::string& path, int& position);

    // A tick is held back while a job runs (a job's message box delivers ticks
    // too) and after it until the event loop has handled what arrived
    // meanwhile, so a Cancel pressed during a job wins over the next file.
    bool HoldsBackTicks() const { return m_bJobRunning || m_bAwaitingLoop; }
    void LoopCaughtUp() { m_bAwaitingLoop = false; }

    // Pauses 100 ms, then converts the file with one job.
    void Convert(const std::string& path);

    const std::list<std::string>& Files() const { return m_fileList; }

private:
    std::list<std::string> m_fileList;
    std::list<std::string>::const_iterator m_posNext;
    int m_nTaken = 0;
    bool m_bJobRunning = false;
    bool m_bAwaitingLoop = false;
};

}  // namespace brasswing
