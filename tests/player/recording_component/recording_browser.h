/*
 * Lets a host drive a complete player::IX3DBrowser while its calls are written down. The calls do
 * not depend on one another except through two strings: SetDescription feeds GetDescription, and
 * LoadScene feeds GetLoadedFiles.
 */
#pragma once
// The browser: loads nothing, but records what it is asked to load; its
// scene holds the node the previewer's save and restore look for.

#include "recording_object.h"

#include "player/interfaces.h"

namespace recording {

class RecordingBrowser final : public RecordingAutomation<player::IX3DBrowser> {
public:
    // The kind under which the object's calls are recorded, as in browser/1.
    RecordingBrowser() : RecordingAutomation("browser") {}

    void* Find(com::REFIID iid) override;

    com::HRESULT GetName(com::BSTR* name) override;
    com::HRESULT GetVersion(com::BSTR* version) override;
    com::HRESULT GetCurrentSpeed(double* metresPerSecond) override;
    com::HRESULT GetCurrentFrameRate(double* framesPerSecond) override;
    com::HRESULT GetDescription(com::BSTR* text) override;
    com::HRESULT SetDescription(com::LPCOLESTR text) override;
    com::HRESULT CreateSceneFromString(com::BSTR x3dText, player::IX3DScene** scene) override;
    com::HRESULT ReplaceScene(player::IX3DScene* scene) override;
    com::HRESULT BeginUpdate() override;
    com::HRESULT EndUpdate() override;
    com::HRESULT FirstViewpoint() override;
    com::HRESULT NextViewpoint() override;
    com::HRESULT Print(com::LPCOLESTR text) override;
    com::HRESULT LoadScene(com::BSTR path) override;
    com::HRESULT GetScene(player::IX3DScene** scene) override;
    com::HRESULT GetLoadedFiles(com::BSTR* paths) override;
    com::HRESULT GetLoadState(com::LONG* state, com::BSTR* message) override;

private:
    std::string m_description;
    // UTF-8 path of the last load not arranged to fail. It is empty before the first, and
    // GetLoadedFiles then reports an empty text unless a list is arranged.
    std::string m_loadedPath;
};

}  // namespace recording
