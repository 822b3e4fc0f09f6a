/*
 * Declares a stateless scene object: counting, recording and the nameless IDispatch come from its
 * base, and the methods here add the scene's fixed answers.
 */
#pragma once
// The running scene: one named node, "ProtoInstance1".

#include "recording_object.h"

#include "player/interfaces.h"

namespace recording {

class RecordingScene final : public RecordingAutomation<player::IX3DScene> {
public:
    // The kind under which tests arrange outcomes, as in "scene FindNode", and which begins its
    // names, as in "scene/1".
    RecordingScene() : RecordingAutomation("scene") {}

    void* Find(com::REFIID iid) override;

    com::HRESULT GetSpecificationVersion(com::BSTR* version) override;
    com::HRESULT GetEncoding(com::BSTR* encoding) override;
    com::HRESULT GetWorldUrl(com::BSTR* url) override;
    com::HRESULT GetRootNodeCount(com::LONG* count) override;
    com::HRESULT FindNode(com::LPCOLESTR name, player::IX3DNode** node) override;
    com::HRESULT GetRootNode(com::LONG index, player::IX3DNode** node) override;
    com::HRESULT CreateNode(com::LPCOLESTR typeName, player::IX3DNode** node) override;
};

}  // namespace recording
