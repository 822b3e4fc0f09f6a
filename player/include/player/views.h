#pragma once
// How a host moves the user between the views of the running scene: its
// viewpoints, the navigation the scene allows, the headlight, the scene's
// time, and the user's view written as a viewpoint. Answered by
// QueryInterface on the browser object (IX3DBrowser). The same rules as in
// interfaces.h hold: the order of declaration is the contract, new
// methods go after the last, text passed out is a BSTR the caller frees.
//
// The viewpoints are every bindable viewpoint of the running scene, in scene
// order, numbered from 0. A call fails (E_FAIL) while no scene is shown.
// A bind "with transition" moves the way the scene's NavigationInfo says;
// without, the view is there at once (a start view, a screenshot).

#include "platform/com/dispatch.h"

namespace player {

using com::BSTR;
using com::HRESULT;
using com::IID;
using com::LONG;
using com::LPCOLESTR;
using com::VARIANT_BOOL;

// Navigation types, as the NavigationInfo's type field names them.
inline constexpr const char16_t* kNavigationExamine = u"EXAMINE";
inline constexpr const char16_t* kNavigationWalk = u"WALK";
inline constexpr const char16_t* kNavigationFly = u"FLY";
inline constexpr const char16_t* kNavigationPlane = u"PLANE";
inline constexpr const char16_t* kNavigationLookAt = u"LOOKAT";
inline constexpr const char16_t* kNavigationNone = u"NONE";

struct IX3DViews : com::IDispatch {
    static constexpr IID kIid{0x3E9A41C2, 0x7B05, 0x4C8E, {0xA6, 0x1D, 0x52, 0xF0, 0x9B, 0x37, 0xC4, 0x18}};

    virtual HRESULT GetViewpointCount(LONG* count) = 0;  // 5
    // 6: its DEF name ("" when it has none) and its description ("" when none).
    virtual HRESULT GetViewpoint(LONG index, BSTR* name, BSTR* description) = 0;
    virtual HRESULT GetBoundViewpoint(LONG* index) = 0;  // 7: -1 when none of them is bound
    virtual HRESULT BindViewpoint(LONG index, VARIANT_BOOL withTransition) = 0;  // 8: E_INVALIDARG out of range
    // 9: the first viewpoint whose description is `name`, else the first
    // whose DEF name is; E_INVALIDARG when none is.
    virtual HRESULT BindViewpointNamed(LPCOLESTR name, VARIANT_BOOL withTransition) = 0;
    // 10-13: the first, last, previous and next viewpoint, with transition;
    // previous and next wrap around. Nothing happens without viewpoints.
    virtual HRESULT BindFirstViewpoint() = 0;
    virtual HRESULT BindLastViewpoint() = 0;
    virtual HRESULT BindPreviousViewpoint() = 0;
    virtual HRESULT BindNextViewpoint() = 0;
    // 14: the scene's first viewpoint, bound afresh at its authored place,
    // at once (without one, the whole scene in view, as the file opens);
    // the view kept for the file is forgotten, so a reload of it starts
    // there too.
    virtual HRESULT ReturnToAuthoredView() = 0;
    virtual HRESULT ShowAll() = 0;            // 15: the whole scene in view
    virtual HRESULT StraightenHorizon() = 0;  // 16: the view level again, looking where it looked
    // 17: the types the bound NavigationInfo allows, separated by spaces,
    // and the one in use (kNavigation...).
    virtual HRESULT GetNavigationTypes(BSTR* allowed, BSTR* current) = 0;
    virtual HRESULT SetNavigationType(LPCOLESTR type) = 0;  // 18: E_INVALIDARG when not allowed
    virtual HRESULT GetHeadlight(VARIANT_BOOL* on) = 0;     // 19: of the bound NavigationInfo
    virtual HRESULT SetHeadlight(VARIANT_BOOL on) = 0;      // 20
    // 21-22: a paused scene's time stands still (animations, timers); the
    // user can still move.
    virtual HRESULT GetPaused(VARIANT_BOOL* paused) = 0;
    virtual HRESULT SetPaused(VARIANT_BOOL paused) = 0;
    // 23: the user's view now as an X3D element, `<Viewpoint description='…'
    // position='…' orientation='…' centerOfRotation='…' fieldOfView='…'/>`,
    // in the bound viewpoint's coordinate system, so it reproduces the view
    // beside that viewpoint.
    virtual HRESULT GetViewAsViewpoint(BSTR* x3dText) = 0;
};

}  // namespace player
