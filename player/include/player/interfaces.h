#pragma once
// The interfaces of the X3D player component, shared by the component and
// every host. A host calls by position in the method table, so the order of
// declaration is the contract: never reorder, insert or remove a method; add
// new ones only after the last. Positions below count after QueryInterface,
// AddRef and Release, with IDispatch's four methods as 1-4.
//
// Text passed in is zero-terminated UTF-16 (a BSTR where the type says so);
// text passed out is a BSTR the caller frees. Objects passed out carry one
// reference the caller releases. A failed call leaves its out-parameter null.
//
// The control object itself is reached through IDispatch: its method
// "getBrowser" (no arguments) returns the browser as VT_DISPATCH.

#include "platform/com/dispatch.h"

namespace player {

using com::BSTR;
using com::HRESULT;
using com::IID;
using com::LONG;
using com::LPCOLESTR;
using com::VARIANT_BOOL;

inline constexpr const char* kPlayerProgId = "pelorin.PelorinCtrl.1";
inline constexpr const char16_t* kGetBrowserMethod = u"getBrowser";

struct IX3DNode;
struct IX3DScene;

// A field of a node: an X3D field or event.
struct IX3DField : com::IDispatch {
    static constexpr IID kIid{0x1082F0B4, 0x3D3F, 0x429D, {0xB1, 0x44, 0xE7, 0x01, 0x47, 0x34, 0xA0, 0xBF}};

    virtual HRESULT GetName(BSTR* name) = 0;                 // 5
    virtual HRESULT GetTypeName(BSTR* typeName) = 0;         // 6: "SFBool", "SFNode", ...
    virtual HRESULT GetAccessType(BSTR* accessType) = 0;     // 7: "initializeOnly", "inputOnly", "outputOnly", "inputOutput"
    virtual HRESULT IsReadable(VARIANT_BOOL* readable) = 0;  // 8
    virtual HRESULT IsWritable(VARIANT_BOOL* writable) = 0;  // 9
    virtual HRESULT GetValueText(BSTR* text) = 0;            // 10: the value in X3D's attribute syntax
    virtual HRESULT SetValueText(LPCOLESTR text) = 0;        // 11: sends the value as an event
    virtual HRESULT GetEventTime(double* seconds) = 0;       // 12: time of the last event, 0 before any
    virtual HRESULT GetNode(IX3DNode** owner) = 0;           // 13: the node the field belongs to
};

// A field of type SFNode.
struct IX3DSFNode : IX3DField {
    static constexpr IID kIid{0x755F2B1F, 0x88FA, 0x43C1, {0xB4, 0x7F, 0x2D, 0x12, 0x05, 0xF7, 0xC9, 0x34}};

    virtual HRESULT GetNodeValue(IX3DNode** node) = 0;  // 14: null (S_FALSE) when the field holds none
    virtual HRESULT SetNodeValue(IX3DNode* node) = 0;   // 15: null clears it
};

// A field of type SFBool.
struct IX3DSFBool : IX3DField {
    static constexpr IID kIid{0x364FFFE0, 0x36B4, 0x41EF, {0x8D, 0x74, 0xD3, 0x36, 0x8D, 0x42, 0x29, 0x20}};

    virtual HRESULT GetBoolValue(LONG* value) = 0;  // 14: 1 or 0
    virtual HRESULT SetBoolValue(LONG value) = 0;   // 15: any non-zero value is true
};

// A node of the running scene.
struct IX3DNode : com::IDispatch {
    static constexpr IID kIid{0xBF8BFB88, 0x7D1D, 0x4708, {0xB4, 0xCD, 0xC8, 0x84, 0x1F, 0xBE, 0x95, 0x70}};

    virtual HRESULT GetTypeName(BSTR* typeName) = 0;                     // 5: "Transform", a prototype's name, ...
    virtual HRESULT GetNodeName(BSTR* name) = 0;                         // 6: its DEF name, "" when it has none
    virtual HRESULT GetFieldCount(LONG* count) = 0;                      // 7
    virtual HRESULT GetField(LPCOLESTR name, IX3DField** field) = 0;     // 8
    virtual HRESULT GetFieldAt(LONG index, IX3DField** field) = 0;       // 9: 0 to count - 1
};

// The scene loaded in a browser.
struct IX3DScene : com::IDispatch {
    static constexpr IID kIid{0xEAF0D724, 0x5829, 0x44F4, {0xB2, 0xFF, 0x54, 0x62, 0xC5, 0x66, 0x1D, 0xCB}};

    virtual HRESULT GetSpecificationVersion(BSTR* version) = 0;          // 5: the X3D version of the file
    virtual HRESULT GetEncoding(BSTR* encoding) = 0;                     // 6: "XML", "ClassicVRML", ...
    virtual HRESULT GetWorldUrl(BSTR* url) = 0;                          // 7: where the scene came from
    virtual HRESULT GetRootNodeCount(LONG* count) = 0;                   // 8
    virtual HRESULT FindNode(LPCOLESTR name, IX3DNode** node) = 0;       // 9: by DEF name
    virtual HRESULT GetRootNode(LONG index, IX3DNode** node) = 0;        // 10: 0 to count - 1
    virtual HRESULT CreateNode(LPCOLESTR typeName, IX3DNode** node) = 0; // 11: a new node, not yet in the scene
};

// The player's browser: loads scenes and gives access to the running one.
struct IX3DBrowser : com::IDispatch {
    static constexpr IID kIid{0x55834E51, 0xF6E6, 0x49C4, {0xB3, 0x29, 0xE5, 0xD1, 0xEB, 0x8F, 0x01, 0x15}};

    virtual HRESULT GetName(BSTR* name) = 0;                                      // 5
    virtual HRESULT GetVersion(BSTR* version) = 0;                                // 6
    virtual HRESULT GetCurrentSpeed(double* metresPerSecond) = 0;                 // 7: of the viewer
    virtual HRESULT GetCurrentFrameRate(double* framesPerSecond) = 0;             // 8
    virtual HRESULT GetDescription(BSTR* text) = 0;                               // 9
    virtual HRESULT SetDescription(LPCOLESTR text) = 0;                           // 10
    virtual HRESULT CreateSceneFromString(BSTR x3dText, IX3DScene** scene) = 0;   // 11: parsed, not shown
    virtual HRESULT ReplaceScene(IX3DScene* scene) = 0;                           // 12: shows it instead
    virtual HRESULT BeginUpdate() = 0;                                            // 13: hold events ...
    virtual HRESULT EndUpdate() = 0;                                              // 14: ... and deliver them
    virtual HRESULT FirstViewpoint() = 0;                                         // 15
    virtual HRESULT NextViewpoint() = 0;                                          // 16
    virtual HRESULT Print(LPCOLESTR text) = 0;                                    // 17: to the player's console
    virtual HRESULT LoadScene(BSTR path) = 0;                                     // 18: replaces the running scene
    virtual HRESULT GetScene(IX3DScene** scene) = 0;                              // 19
    // 20: the local files the running scene has read so far (the scene file
    // first, then inlined scenes, textures, external prototypes...), as
    // absolute paths, one per line; a path holding a line break is left out.
    virtual HRESULT GetLoadedFiles(BSTR* paths) = 0;
    // 21: how the last load went: 0 still loading, 1 shown, 2 failed; with
    // 2, `message` (when not null) gets the reason, else "".
    virtual HRESULT GetLoadState(LONG* state, BSTR* message) = 0;
};

}  // namespace player
