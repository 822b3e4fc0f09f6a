#pragma once

#include <cstdint>

class wxGauge;

namespace brasswing {

// The batch dialog's progress bar, behaving as the original control did.
class CProgressCtrl {
public:
    void Attach(wxGauge* gauge) { m_gauge = gauge; }
    bool IsAttached() const { return m_gauge != nullptr; }
    // The range runs from 0 to upper; the bar's range message carried 16 bits.
    void SetRange(std::uint16_t upper);
    // A position outside the range is shown at its nearer end.
    void SetPos(int position);

private:
    wxGauge* m_gauge = nullptr;
};

}  // namespace brasswing
