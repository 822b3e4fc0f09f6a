#include "offscreen_content.h"

#include <gtk/gtk.h>

namespace platform {

OffscreenContent::OffscreenContent(wxTopLevelWindow& frame) : m_frame(frame.GetHandle()) {
    m_content = m_frame != nullptr ? gtk_bin_get_child(GTK_BIN(m_frame)) : nullptr;
    if (m_content == nullptr) return;
    // The toolkit sets up the frame's window as its content is realised:
    // it must be there, though never mapped.
    gtk_widget_realize(m_frame);
    const wxSize size = frame.GetClientSize();
    m_offscreen = gtk_offscreen_window_new();
    gtk_window_set_default_size(GTK_WINDOW(m_offscreen), size.x, size.y);
    g_object_ref(m_content);
    gtk_container_remove(GTK_CONTAINER(m_frame), m_content);
    gtk_container_add(GTK_CONTAINER(m_offscreen), m_content);
    g_object_unref(m_content);
    gtk_widget_show(m_offscreen);
}

OffscreenContent::~OffscreenContent() {
    if (m_offscreen == nullptr) return;
    g_object_ref(m_content);
    gtk_container_remove(GTK_CONTAINER(m_offscreen), m_content);
    gtk_container_add(GTK_CONTAINER(m_frame), m_content);
    g_object_unref(m_content);
    gtk_widget_destroy(m_offscreen);
}

}  // namespace platform
