#pragma once
// A node of the running scene, held by its handle in the page.

#include "page_handle.h"

#include "com_object.h"
#include "player/interfaces.h"

namespace player {

class PlayerNode final : public NamelessAutomation<IX3DNode> {
public:
    PlayerNode(SessionRef session, std::string handle) : m_handle(std::move(session), std::move(handle)) {}

    // A new node object for what a call that names a node gave back.
    static com::HRESULT FromAnswer(const SessionRef& session, const BridgeResult& answer, IX3DNode** out);

    const PageHandle& Handle() const { return m_handle; }

    com::HRESULT GetTypeName(BSTR* typeName) override;
    com::HRESULT GetNodeName(BSTR* name) override;
    com::HRESULT GetFieldCount(LONG* count) override;
    com::HRESULT GetField(LPCOLESTR name, IX3DField** field) override;
    com::HRESULT GetFieldAt(LONG index, IX3DField** field) override;

private:
    void* Find(com::REFIID iid) override;
    com::HRESULT FieldFromAnswer(const BridgeResult& answer, IX3DField** field);

    PageHandle m_handle;
};

}  // namespace player
