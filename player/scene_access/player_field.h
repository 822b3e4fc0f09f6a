#pragma once
// A field of a node of the running scene, named by its node's handle and its
// name. One class serves every field type; it answers for the SFNode and
// SFBool interfaces only when the field is of that type.

#include "page_call.h"

#include "com_object.h"
#include "player/interfaces.h"

namespace player {

class PlayerNode;

class PlayerField final : public NamelessAutomation<IX3DSFNode, IX3DSFBool> {
public:
    PlayerField(PlayerNode* owner, std::string name, std::string typeName, std::string accessType);

    IX3DField* AsField() { return static_cast<IX3DSFNode*>(this); }

    com::HRESULT GetName(BSTR* name) override;
    com::HRESULT GetTypeName(BSTR* typeName) override;
    com::HRESULT GetAccessType(BSTR* accessType) override;
    com::HRESULT IsReadable(VARIANT_BOOL* readable) override;
    com::HRESULT IsWritable(VARIANT_BOOL* writable) override;
    com::HRESULT GetValueText(BSTR* text) override;
    com::HRESULT SetValueText(LPCOLESTR text) override;
    com::HRESULT GetEventTime(double* seconds) override;
    com::HRESULT GetNode(IX3DNode** owner) override;

    com::HRESULT GetNodeValue(IX3DNode** node) override;
    com::HRESULT SetNodeValue(IX3DNode* node) override;

    com::HRESULT GetBoolValue(LONG* value) override;
    com::HRESULT SetBoolValue(LONG value) override;

private:
    ~PlayerField() override;
    void* Find(com::REFIID iid) override;
    // A call about the field: its node's handle and its name, then `args`.
    BridgeResult Call(const BridgeCall& call, std::vector<std::string> args = {}) const;

    PlayerNode* m_owner;  // one reference of ours
    std::string m_name;
    std::string m_typeName;
    std::string m_accessType;
};

}  // namespace player
