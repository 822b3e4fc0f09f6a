/*
 * Creates component host windows by class name and gives access to the component inside.
 * AtlAxWinInit has to come first, since CreateWindowEx returns null until the flag it sets is
 * true. AtlAxGetControl knows a host by its dynamic type, so a null or different window gives
 * E_FAIL.
 */
#include "ax_host.h"

#include "platform/gui/ax_host_window.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

bool g_hostClassRegistered = false;

}  // namespace

bool AtlAxWinInit() {
    g_hostClassRegistered = true;
    return true;
}

HWND CreateWindowEx(com::DWORD, std::string_view className, std::string_view windowName, com::DWORD style, int x,
                    int y, int width, int height, HWND parent, int childId) {
    if (!g_hostClassRegistered || className != kAxHostClassName) return nullptr;
    if ((style & WS_CHILD) == 0 || parent == nullptr) return nullptr;
    auto* host = new CAxHostWindow;
    const wxRect rect(x, y, std::max(width, 0), std::max(height, 0));
    // A child id of 0 becomes wxID_ANY, which lets wxWidgets choose the id.
    if (!host->Create(parent, childId == 0 ? wxID_ANY : childId, rect, std::string(windowName),
                      (style & WS_VISIBLE) != 0)) {
        host->Destroy();
        return nullptr;
    }
    return host;
}

com::HRESULT AtlAxGetControl(HWND host, com::IUnknown** control) {
    if (control == nullptr) return com::E_POINTER;
    *control = nullptr;
    const auto* window = dynamic_cast<const CAxHostWindow*>(host);
    return window == nullptr ? com::E_FAIL : window->QueryControl(control);
}

}  // namespace platform
