/*
 * Restyles a gauge's GTK widget with CSS sized from its client height at the time of the call, so
 * the gauge must already be created and have its final height.
 */
#include "bordered_gauge.h"

#include <gtk/gtk.h>
#include <wx/gauge.h>

#include <algorithm>
#include <string>

namespace platform {

void FillBoxWithProgressBar(wxGauge& gauge) {
    GtkWidget* widget = gauge.GetHandle();
    if (widget == nullptr) return;
    // The 1px border and 1px padding, top and bottom, take 4 pixels: a height of 20 leaves 16.
    const int inner = std::max(1, gauge.GetClientSize().y - 4);
    const std::string css =
        "progressbar trough { min-height: " + std::to_string(inner) +
        "px; border: 1px solid #8a8a8a; border-radius: 0; background-color: #ffffff; padding: 1px; }\n"
        "progressbar progress { min-height: " + std::to_string(inner) +
        "px; border-radius: 0; border: none; background-color: #3c8a3c; }\n";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The style context keeps its own reference.
    g_object_unref(provider);
}

}  // namespace platform
