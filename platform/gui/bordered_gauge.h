#pragma once

class wxGauge;

namespace platform {

// GTK themes draw a progress bar as a hairline at the top of its box; the
// converter's bar is a bordered bar filling its whole box, so the progress
// of a batch can be read at a glance.
void FillBoxWithProgressBar(wxGauge& gauge);

}  // namespace platform
