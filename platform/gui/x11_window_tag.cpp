#include "x11_window_tag.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace platform {
namespace {

// The X window behind a wx top-level window, realizing it if needed so the
// tag can be set before the window is first shown.
GdkWindow* X11WindowOf(wxTopLevelWindow& window) {
    GtkWidget* widget = window.GetHandle();
    if (widget == nullptr) return nullptr;
    gtk_widget_realize(widget);
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    return gdkWindow != nullptr && GDK_IS_X11_WINDOW(gdkWindow) ? gdkWindow : nullptr;
}

}  // namespace

bool SetX11WindowTag(wxTopLevelWindow& window, const char* propertyName, long value) {
    GdkWindow* gdkWindow = X11WindowOf(window);
    if (gdkWindow == nullptr) return false;
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    const Atom property = XInternAtom(display, propertyName, False);
    XChangeProperty(display, GDK_WINDOW_XID(gdkWindow), property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XFlush(display);
    return true;
}

}  // namespace platform
