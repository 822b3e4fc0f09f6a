/*
 * Keeps a gauge's value within its range; a gauge must be attached before either method is called.
 */
#include "progress_ctrl.h"

#include <wx/gauge.h>

#include <algorithm>

namespace brasswing {

void CProgressCtrl::SetRange(std::uint16_t upper) {
    // Lowered before the range shrinks: a value of 80 becomes 50 for a new upper bound of 50.
    m_gauge->SetValue(std::min<int>(m_gauge->GetValue(), upper));
    m_gauge->SetRange(upper);
}

void CProgressCtrl::SetPos(int position) { m_gauge->SetValue(std::clamp(position, 0, m_gauge->GetRange())); }

}  // namespace brasswing
