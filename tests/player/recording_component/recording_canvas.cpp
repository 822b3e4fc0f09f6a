#include "recording_canvas.h"

#include <wx/dcclient.h>

namespace recording {

RecordingCanvas::RecordingCanvas(wxWindow* host, const wxSize& size)
    : wxWindow(host, wxID_ANY, wxPoint(0, 0), size, wxBORDER_NONE) {
    // A colour no window of the previewer has, so a screenshot shows where
    // the component draws.
    SetBackgroundColour(wxColour(32, 96, 128));
    Bind(wxEVT_PAINT, &RecordingCanvas::OnPaint, this);
}

void RecordingCanvas::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText("recording component", 8, 8);
}

}  // namespace recording
