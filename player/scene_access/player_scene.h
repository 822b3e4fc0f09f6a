/*
 * Declares the COM object for one scene, which pairs a session with a handle and keeps no other
 * data, so each question about the scene goes to the page.
 */
#pragma once
// A scene in the page: the running one, or one made from text and not shown yet.

#include "page_handle.h"

#include "com_object.h"
#include "player/interfaces.h"

namespace player {

class PlayerScene final : public NamelessAutomation<IX3DScene> {
public:
    PlayerScene(SessionRef session, std::string handle) : m_handle(std::move(session), std::move(handle)) {}

    // Nulls `*out` first and fails on a failed or empty answer; the constructor checks nothing, so
    // handles from the page should come through here.
    static com::HRESULT FromAnswer(const SessionRef& session, const BridgeResult& answer, IX3DScene** out);

    const PageHandle& Handle() const { return m_handle; }

    com::HRESULT GetSpecificationVersion(BSTR* version) override;
    com::HRESULT GetEncoding(BSTR* encoding) override;
    com::HRESULT GetWorldUrl(BSTR* url) override;
    com::HRESULT GetRootNodeCount(LONG* count) override;
    com::HRESULT FindNode(LPCOLESTR name, IX3DNode** node) override;
    com::HRESULT GetRootNode(LONG index, IX3DNode** node) override;
    com::HRESULT CreateNode(LPCOLESTR typeName, IX3DNode** node) override;

private:
    void* Find(com::REFIID iid) override;

    PageHandle m_handle;
};

}  // namespace player
