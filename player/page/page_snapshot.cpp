/*
 * Turns WebKit's asynchronous snapshot into a call that waits up to a bound for the picture, and
 * lets the page be shown and pictured without a background of its own.
 */
#include "player_page.h"

#include "page_channel.h"

#include <memory>

namespace player {

cairo_surface_t* PlayerPage::TakeSnapshot(std::chrono::milliseconds bound) {
    if (Stopped()) return nullptr;
    struct Picture {
        bool done = false;
        cairo_surface_t* surface = nullptr;
    };
    // The snapshot may come after the wait has given up: then it is thrown away.
    auto* picture = new std::shared_ptr<Picture>(std::make_shared<Picture>());
    // This second reference tells the callback that the wait is still on: it then counts 2, but
    // only 1 once this function has returned.
    const std::shared_ptr<Picture> mine = *picture;
    webkit_web_view_get_snapshot(
        m_view, WEBKIT_SNAPSHOT_REGION_VISIBLE,
        m_seeThrough ? WEBKIT_SNAPSHOT_OPTIONS_TRANSPARENT_BACKGROUND : WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        [](GObject* view, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<std::shared_ptr<Picture>> picture(static_cast<std::shared_ptr<Picture>*>(data));
            cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
            if (picture->use_count() > 1) {
                (*picture)->surface = surface;
            } else if (surface != nullptr) {
                cairo_surface_destroy(surface);
            }
            (*picture)->done = true;
        },
        picture);
    WaitFor([&mine] { return mine->done; }, bound);
    // The surface passes to the caller, who must destroy it; it is null when the snapshot failed
    // or did not come in time.
    cairo_surface_t* surface = mine->surface;
    mine->surface = nullptr;
    return surface;
}

void PlayerPage::ShowThroughBackground() {
    m_seeThrough = true;
    const GdkRGBA none{0, 0, 0, 0};
    webkit_web_view_set_background_color(m_view, &none);
}

}  // namespace player
