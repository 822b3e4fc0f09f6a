#pragma once
// How a control host window and the component it holds talk. The host asks
// the component for this interface right after creating it: the component
// then makes its own window (where it draws) as a child of the host window,
// and follows the sizes the host tells it. Both sides link the same shared
// wxWidgets, so the host window is passed as what it is.

#include "platform/com/unknown.h"

class wxWindow;

namespace platform {

struct IAxHostedControl : com::IUnknown {
    static constexpr com::IID kIid{0xF2352E56, 0x3489, 0x4BC3, {0xBF, 0x52, 0xE1, 0x82, 0x93, 0x9D, 0x63, 0xDC}};

    // Make the control's window a child of `host`, filling its client area of
    // width x height pixels. A failure means the control cannot be shown.
    virtual com::HRESULT Attach(wxWindow* host, com::LONG width, com::LONG height) = 0;
    // The host's client area has changed to width x height.
    virtual com::HRESULT SetSize(com::LONG width, com::LONG height) = 0;
    // The host window is about to go: destroy the control's windows now.
    virtual com::HRESULT Detach() = 0;
};

}  // namespace platform
