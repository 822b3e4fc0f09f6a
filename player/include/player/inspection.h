#pragma once
// How the player draws the scene for a look inside it: the shading, the
// bounding box of each shape drawn as lines over it, and the world's axes
// (X red, Y green, Z blue). Held by the player object for the scene shown
// and for every load after it, so a host tells a new player once, before
// its first load. Reached by QueryInterface on the browser (IX3DBrowser's
// object). The same rules as interfaces.h: the order of the methods is the
// contract, new ones go after the last. Positions count after
// QueryInterface, AddRef and Release.

#include "platform/com/unknown.h"
#include "player/interfaces.h"

namespace player {

// Shadings, as X_ITE names them.
inline constexpr const char16_t* kShadingPhong = u"PHONG";
inline constexpr const char16_t* kShadingGouraud = u"GOURAUD";  // the player's own, as the scene's author sees it
inline constexpr const char16_t* kShadingFlat = u"FLAT";
inline constexpr const char16_t* kShadingWireframe = u"WIREFRAME";
inline constexpr const char16_t* kShadingPoints = u"POINT";

struct IX3DInspection : com::IUnknown {
    static constexpr IID kIid{0x5B7C2E14, 0x9A3D, 0x4F60, {0x8C, 0x1E, 0x27, 0xD4, 0x6B, 0x90, 0xA3, 0x5F}};

    // 1: one of kShading...; E_INVALIDARG for another.
    virtual HRESULT SetShading(LPCOLESTR shading) = 0;
    virtual HRESULT GetShading(BSTR* shading) = 0;  // 2
    virtual HRESULT SetBoundingBoxes(VARIANT_BOOL on) = 0;  // 3
    virtual HRESULT GetBoundingBoxes(VARIANT_BOOL* on) = 0;  // 4
    virtual HRESULT SetAxes(VARIANT_BOOL on) = 0;  // 5
    virtual HRESULT GetAxes(VARIANT_BOOL* on) = 0;  // 6
};

}  // namespace player
