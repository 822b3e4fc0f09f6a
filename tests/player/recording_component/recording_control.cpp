/*
 * Acts as the control a host creates and places in its window, recording the calls it gets before
 * it answers them. The way to the browser goes through automation: GetIDsOfNames turns the
 * method's name into an id, and Invoke with that id hands out the browser made in the constructor.
 * The hosting calls are separate from this: Attach creates the canvas, SetSize fits it and Detach
 * destroys it, which must happen before the last release.
 */
#include "recording_control.h"

#include "recording_canvas.h"

#include "player/interfaces.h"

#include <string>

namespace recording {
namespace {

std::string Size(com::LONG width, com::LONG height) { return std::to_string(width) + "x" + std::to_string(height); }

com::BSTR Text(const char* text) { return com::SysAllocStringFromUtf8(text); }

}  // namespace

// One browser serves the control's whole life, so repeated Invoke calls hand out the same object.
RecordingControl::RecordingControl() : RecordingCom("control"), m_browser(new RecordingBrowser) {}

void* RecordingControl::Find(com::REFIID iid) {
    if (IsOneOf<com::IUnknown, com::IDispatch>(iid)) return static_cast<com::IDispatch*>(this);
    // Needs its own cast: this base lies at another address than IDispatch, and a void pointer is
    // not adjusted later.
    if (iid == platform::IAxHostedControl::kIid) return static_cast<platform::IAxHostedControl*>(this);
    return nullptr;
}

com::HRESULT RecordingControl::GetTypeInfoCount(com::UINT* count) {
    return ProduceValue(count, RecordCall("GetTypeInfoCount", 1, ""), com::UINT{0});
}

com::HRESULT RecordingControl::GetTypeInfo(com::UINT index, com::LCID locale, com::ITypeInfo** info) {
    RecordCall("GetTypeInfo", 2, std::to_string(index) + ", " + std::to_string(locale));
    // Cleared even though the call fails, so the caller is not left with a stray pointer to
    // release.
    if (info != nullptr) *info = nullptr;
    return com::E_NOTIMPL;
}

com::HRESULT RecordingControl::GetIDsOfNames(com::REFIID iid, com::LPOLESTR* names, com::UINT nameCount,
                                             com::LCID locale, com::DISPID* ids) {
    std::string shown;
    // The null check sits in the loop condition so that a call without names is still recorded
    // before it is refused.
    for (com::UINT i = 0; names != nullptr && i < nameCount; ++i) shown += (i > 0 ? ", " : "") + Quote(names[i]);
    const Outcome outcome = RecordCall("GetIDsOfNames", 3,
                                       InterfaceName(iid) + ", [" + shown + "], " + std::to_string(nameCount) +
                                           ", " + std::to_string(locale));
    if (names == nullptr || ids == nullptr) return com::E_POINTER;
    // Once one name is unknown, those after it are too. For "getBrowser", "x" the ids are
    // kGetBrowserId and DISPID_UNKNOWN; for "x", "getBrowser" both are DISPID_UNKNOWN. Either way
    // the call returns DISP_E_UNKNOWNNAME.
    bool allKnown = outcome != Outcome::Failure;
    for (com::UINT i = 0; i < nameCount; ++i) {
        const bool known = allKnown && names[i] != nullptr && std::u16string_view(names[i]) == player::kGetBrowserMethod;
        ids[i] = known ? kGetBrowserId : com::DISPID_UNKNOWN;
        allKnown = allKnown && known;
    }
    return allKnown ? com::S_OK : com::DISP_E_UNKNOWNNAME;
}

com::HRESULT RecordingControl::Invoke(com::DISPID member, com::REFIID iid, com::LCID locale, com::WORD flags,
                                      com::DISPPARAMS* params, com::VARIANT* result, com::EXCEPINFO* exception,
                                      com::UINT* argumentError) {
    const auto present = [](const void* pointer) { return std::string(pointer != nullptr ? "given" : "null"); };
    const std::string arguments =
        params == nullptr ? std::string("null")
                          : std::to_string(params->cArgs) + " args, " + std::to_string(params->cNamedArgs) + " named";
    const Outcome outcome =
        RecordCall("Invoke", 4,
                   std::to_string(member) + ", " + InterfaceName(iid) + ", " + std::to_string(locale) + ", " +
                       std::to_string(flags) + ", " + arguments + ", result " + present(result) + ", excepinfo " +
                       present(exception) + ", argerr " + present(argumentError));
    // Tests the bit, not the whole value: a method call combined with a property get passes, a
    // property get alone does not.
    if (member != kGetBrowserId || (flags & com::DISPATCH_METHOD) == 0) return com::DISP_E_MEMBERNOTFOUND;
    if (params == nullptr || params->cArgs != 0) return com::DISP_E_BADPARAMCOUNT;
    if (result == nullptr) return com::E_INVALIDARG;
    // Emptied before the outcomes part, so the failing and the null answer both leave VT_EMPTY.
    com::VariantInit(result);
    if (outcome == Outcome::Failure) {
        // Filled as a failing automation call fills it: the caller must free it.
        if (exception != nullptr) {
            *exception = com::EXCEPINFO{};
            exception->bstrSource = Text("recording component");
            exception->bstrDescription = Text("getBrowser failed as arranged");
            exception->scode = com::E_FAIL;
        }
        return com::DISP_E_EXCEPTION;
    }
    // Success without an object: a host has to look at the variant's type, not only at the status.
    if (outcome == Outcome::Null) return com::S_OK;
    // This reference belongs to the caller's variant; the control keeps its own.
    m_browser->AddInternalReference();
    if (outcome == Outcome::AsUnknown) {
        result->vt = com::VT_UNKNOWN;
        result->punkVal = static_cast<player::IX3DBrowser*>(m_browser);
    } else {
        result->vt = com::VT_DISPATCH;
        result->pdispVal = static_cast<player::IX3DBrowser*>(m_browser);
    }
    return com::S_OK;
}

com::HRESULT RecordingControl::Attach(wxWindow* host, com::LONG width, com::LONG height) {
    const Outcome outcome = RecordCall("Attach", 0, Size(width, height));
    if (outcome == Outcome::Failure) return com::E_FAIL;
    // One canvas at a time: a second Attach without a Detach is refused and the first canvas
    // stays.
    if (host == nullptr || m_canvas != nullptr) return com::E_UNEXPECTED;
    m_canvas = new RecordingCanvas(host, wxSize(width, height));
    return com::S_OK;
}

com::HRESULT RecordingControl::SetSize(com::LONG width, com::LONG height) {
    RecordCall("SetSize", 0, Size(width, height));
    if (m_canvas != nullptr) m_canvas->SetSize(0, 0, width, height);
    return com::S_OK;
}

com::HRESULT RecordingControl::Detach() {
    RecordCall("Detach", 0, "");
    if (m_canvas != nullptr) m_canvas->Destroy();
    // Forgotten at once, so a second Detach does nothing and a new Attach is possible.
    m_canvas = nullptr;
    return com::S_OK;
}

void RecordingControl::OnFinalRelease() {
    // The canvas belongs to the host window, which may be gone by now.
    if (m_canvas != nullptr) RecordMisuse("released while attached to a host window");
    // Gives up the control's own reference, not one handed out by Invoke.
    m_browser->ReleaseInternalReference();
}

}  // namespace recording
