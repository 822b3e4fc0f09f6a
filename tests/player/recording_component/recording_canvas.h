#pragma once
// The component's own window inside the host window, where it draws.

#include <wx/window.h>

namespace recording {

class RecordingCanvas : public wxWindow {
public:
    RecordingCanvas(wxWindow* host, const wxSize& size);

private:
    void OnPaint(wxPaintEvent& event);
};

}  // namespace recording
