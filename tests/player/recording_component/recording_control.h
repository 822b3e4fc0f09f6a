/*
 * Declares the object that answers both automation calls and the host window's attach, resize and
 * detach. RecordingCom supplies QueryInterface and the reference count, so this class maps an
 * interface id to a pointer in Find and overrides the methods of both interfaces itself.
 */
#pragma once
// The control object: what the host window creates. Its automation method
// "getBrowser" gives its browser; its window is a RecordingCanvas.

#include "recording_browser.h"
#include "recording_object.h"

#include "platform/gui/ax_host_control.h"

namespace recording {

class RecordingCanvas;

class RecordingControl final : public RecordingCom<com::IDispatch, platform::IAxHostedControl> {
public:
    RecordingControl();

    // Adds no reference: QueryInterface adds one after a non-null answer, while the factory passes
    // on the reference the control was created with.
    void* Find(com::REFIID iid) override;

    com::HRESULT GetTypeInfoCount(com::UINT* count) override;
    com::HRESULT GetTypeInfo(com::UINT index, com::LCID locale, com::ITypeInfo** info) override;
    com::HRESULT GetIDsOfNames(com::REFIID iid, com::LPOLESTR* names, com::UINT nameCount, com::LCID locale,
                               com::DISPID* ids) override;
    com::HRESULT Invoke(com::DISPID member, com::REFIID iid, com::LCID locale, com::WORD flags,
                        com::DISPPARAMS* params, com::VARIANT* result, com::EXCEPINFO* exception,
                        com::UINT* argumentError) override;

    com::HRESULT Attach(wxWindow* host, com::LONG width, com::LONG height) override;
    com::HRESULT SetSize(com::LONG width, com::LONG height) override;
    com::HRESULT Detach() override;

    static constexpr com::DISPID kGetBrowserId = 1;

private:
    // Runs when the count reaches zero. The C++ object stays allocated until Reset, so anything
    // left to a destructor would go much later.
    void OnFinalRelease() override;

    RecordingBrowser* m_browser;  // one reference of ours
    RecordingCanvas* m_canvas = nullptr;
};

}  // namespace recording
