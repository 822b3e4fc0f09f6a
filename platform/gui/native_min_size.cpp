/*
 * Takes GTK's minimum size and ignores the natural one; a window without a native widget gives 0 x
 * 0.
 */
#include "native_min_size.h"

#include <gtk/gtk.h>

namespace platform {

wxSize NativeMinimumSize(const wxWindow& window) {
    GtkWidget* widget = window.GetHandle();
    if (widget == nullptr) return wxSize(0, 0);
    GtkRequisition minimum{};
    gtk_widget_get_preferred_size(widget, &minimum, nullptr);
    return wxSize(minimum.width, minimum.height);
}

}  // namespace platform
