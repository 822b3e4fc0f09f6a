#pragma once
// The two nodes of the scene contract: "ProtoInstance1", whose SFNode field
// "avatarController" holds the avatar controller node, which has the SFBool
// input events "set_saveWR" and "set_restoreWR".

#include "recording_object.h"

#include "player/interfaces.h"

#include <array>
#include <string_view>

namespace recording {

class RecordingNode final : public RecordingAutomation<player::IX3DNode> {
public:
    enum class Kind { ProtoInstance, AvatarController };
    static constexpr std::u16string_view kProtoInstance = u"ProtoInstance1";

    explicit RecordingNode(Kind kind);

    void* Find(com::REFIID iid) override;

    com::HRESULT GetTypeName(com::BSTR* typeName) override;
    com::HRESULT GetNodeName(com::BSTR* name) override;
    com::HRESULT GetFieldCount(com::LONG* count) override;
    com::HRESULT GetField(com::LPCOLESTR name, player::IX3DField** field) override;
    com::HRESULT GetFieldAt(com::LONG index, player::IX3DField** field) override;

private:
    // The field's name, or empty past the last.
    std::string_view FieldName(com::LONG index) const;
    player::IX3DField* MakeField(std::string_view name) const;

    Kind m_kind;
};

}  // namespace recording
