#pragma once
// A frame's content drawn off the screen: its widgets are laid out,
// realised and mapped in a toplevel that has no window on the display, so a
// child that draws only while mapped (a web view) draws, and the user sees
// no window. The frame itself stays hidden; the content goes back into it
// when this object ends, which must be before the frame is destroyed.

#include <wx/toplevel.h>

typedef struct _GtkWidget GtkWidget;

namespace platform {

class OffscreenContent {
public:
    explicit OffscreenContent(wxTopLevelWindow& frame);
    ~OffscreenContent();
    OffscreenContent(const OffscreenContent&) = delete;
    OffscreenContent& operator=(const OffscreenContent&) = delete;

private:
    GtkWidget* m_frame;
    GtkWidget* m_content = nullptr;
    GtkWidget* m_offscreen = nullptr;
};

}  // namespace platform
