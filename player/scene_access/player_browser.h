/*
 * Declares one COM object that answers for many interfaces over one shared session. A host moves
 * between them with QueryInterface, which ComObject builds on Find and which adds a reference the
 * host must release. The methods are spread over several source files and keep their common state
 * in the session, not in the object, so what is set through one interface, such as the network
 * switch, can steer calls made through another. The bases for views and inspection ask the object
 * for that same session.
 */
#pragma once
// The player's browser: loads scenes into the control's page and gives
// access to the running one.

#include "page_call.h"
#include "player_inspection.h"
#include "player_views.h"

#include "com_object.h"
#include "player/interfaces.h"
#include "player/load_series.h"
#include "player/network.h"
#include "player/picking.h"
#include "player/problems.h"
#include "player/scene_info.h"
#include "player/snapshot.h"

namespace player {

// NamelessAutomation overrides the automation methods once for all the bases. It offers no names
// and no members to Invoke, so a host has to call through the typed interfaces.
class PlayerBrowser final : public NamelessAutomation<IX3DBrowser, IX3DSnapshot, IX3DCapture, IX3DSceneInfo, IX3DProblems, IX3DNetwork,
                                                    IX3DPicking, IX3DLoadSeries, PlayerViews, PlayerInspection> {
public:
    // The new object already carries one reference, which belongs to its creator.
    explicit PlayerBrowser(SessionRef session) : m_session(std::move(session)) {}

    com::HRESULT GetName(BSTR* name) override;
    com::HRESULT GetVersion(BSTR* version) override;
    com::HRESULT GetCurrentSpeed(double* metresPerSecond) override;
    com::HRESULT GetCurrentFrameRate(double* framesPerSecond) override;
    com::HRESULT GetDescription(BSTR* text) override;
    com::HRESULT SetDescription(LPCOLESTR text) override;
    com::HRESULT CreateSceneFromString(BSTR x3dText, IX3DScene** scene) override;
    com::HRESULT ReplaceScene(IX3DScene* scene) override;
    com::HRESULT BeginUpdate() override;
    com::HRESULT EndUpdate() override;
    com::HRESULT FirstViewpoint() override;
    com::HRESULT NextViewpoint() override;
    com::HRESULT Print(LPCOLESTR text) override;
    com::HRESULT LoadScene(BSTR path) override;
    com::HRESULT GetScene(IX3DScene** scene) override;
    com::HRESULT GetLoadedFiles(BSTR* paths) override;
    // `message` may be null when only the state is wanted; `state` may not.
    com::HRESULT GetLoadState(LONG* state, BSTR* message) override;

    // IX3DSnapshot, in player_snapshot.cpp.
    com::HRESULT WaitUntilComplete(LONG milliseconds, BSTR* message) override;
    com::HRESULT SavePng(LPCOLESTR path, LONG milliseconds, LONG* width, LONG* height, BSTR* message) override;
    // IX3DCapture, in player_snapshot.cpp.
    com::HRESULT LeaveOutBackground(LONG milliseconds, BSTR* message) override;
    com::HRESULT SetSamples(LONG samples, LONG milliseconds, BSTR* message) override;
    com::HRESULT HoldSceneClock() override;
    com::HRESULT ShowTimeAt(double seconds, LONG milliseconds, BSTR* message) override;
    com::HRESULT SavePngWithin(LPCOLESTR path, LONG longestSide, LONG milliseconds, LONG* width, LONG* height,
                               BSTR* message) override;

    // IX3DSceneInfo, in player_scene_info.cpp.
    com::HRESULT GetSceneInfo(LONG milliseconds, BSTR* json, BSTR* message) override;

    // IX3DProblems, in browser_problems.cpp.
    com::HRESULT SetProblemSink(IX3DProblemSink* sink) override;

    // IX3DPicking, in browser_picking.cpp.
    com::HRESULT SetPickSink(IX3DPickSink* sink) override;
    // Only VARIANT_FALSE turns picking off; other values turn it on.
    com::HRESULT SetPicking(VARIANT_BOOL on) override;

    // IX3DNetwork.
    com::HRESULT SetDownloadFromNetwork(VARIANT_BOOL on) override;
    com::HRESULT GetDownloadFromNetwork(VARIANT_BOOL* on) override;

    // IX3DLoadSeries.
    com::HRESULT ExpectLoads(LONG count) override;

private:
    // The picture as shown, or fitted within `longestSide` when not 0.
    com::HRESULT SavePicture(LPCOLESTR path, LONG longestSide, LONG milliseconds, LONG* width, LONG* height,
                             BSTR* message);
    // An interface added to the bases needs a line here too, or QueryInterface refuses it.
    void* Find(com::REFIID iid) override;
    // Returned by reference, so the result is good only while this object lives.
    const SessionRef& ViewSession() const override { return m_session; }
    const SessionRef& InspectionSession() const override { return m_session; }

    SessionRef m_session;
};

}  // namespace player
