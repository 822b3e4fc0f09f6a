#pragma once
// The browser's face for moving between views (IX3DViews). The browser
// object derives from it and says which player instance it serves; the
// reference counting and automation methods are the browser's own.

#include "page_call.h"

#include "player/views.h"

namespace player {

class PlayerViews : public IX3DViews {
public:
    com::HRESULT GetViewpointCount(LONG* count) override;
    com::HRESULT GetViewpoint(LONG index, BSTR* name, BSTR* description) override;
    com::HRESULT GetBoundViewpoint(LONG* index) override;
    com::HRESULT BindViewpoint(LONG index, VARIANT_BOOL withTransition) override;
    com::HRESULT BindViewpointNamed(LPCOLESTR name, VARIANT_BOOL withTransition) override;
    com::HRESULT BindFirstViewpoint() override;
    com::HRESULT BindLastViewpoint() override;
    com::HRESULT BindPreviousViewpoint() override;
    com::HRESULT BindNextViewpoint() override;
    com::HRESULT ReturnToAuthoredView() override;
    com::HRESULT ShowAll() override;
    com::HRESULT StraightenHorizon() override;
    com::HRESULT GetNavigationTypes(BSTR* allowed, BSTR* current) override;
    com::HRESULT SetNavigationType(LPCOLESTR type) override;
    com::HRESULT GetHeadlight(VARIANT_BOOL* on) override;
    com::HRESULT SetHeadlight(VARIANT_BOOL on) override;
    com::HRESULT GetPaused(VARIANT_BOOL* paused) override;
    com::HRESULT SetPaused(VARIANT_BOOL paused) override;
    com::HRESULT GetViewAsViewpoint(BSTR* x3dText) override;

protected:
    PlayerViews() = default;

    virtual const SessionRef& ViewSession() const = 0;

private:
    // A call into the page about the scene shown now: none while nothing
    // is shown, so a command that comes early does nothing.
    BridgeResult CallShown(const BridgeCall& call, const std::vector<std::string>& args = {});
};

}  // namespace player
