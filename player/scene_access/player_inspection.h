#pragma once
// The browser's face for the inspection views (IX3DInspection). The views
// belong to the player instance: each page it shows is told them before
// its load, and the scene shown now at once.

#include "page_call.h"

#include "player/inspection.h"

namespace player {

class PlayerInspection : public IX3DInspection {
public:
    com::HRESULT SetShading(LPCOLESTR shading) override;
    com::HRESULT GetShading(BSTR* shading) override;
    com::HRESULT SetBoundingBoxes(VARIANT_BOOL on) override;
    com::HRESULT GetBoundingBoxes(VARIANT_BOOL* on) override;
    com::HRESULT SetAxes(VARIANT_BOOL on) override;
    com::HRESULT GetAxes(VARIANT_BOOL* on) override;

protected:
    PlayerInspection() = default;

    virtual const SessionRef& InspectionSession() const = 0;

private:
    com::HRESULT Draw(InspectionViews views);
};

}  // namespace player
