/*
 * Receives picks from the player as a reference-counted COM object, turns them into a PickedShape
 * for the receiver, and words that shape for the status bar and the console.
 */
#include "pick_sink.h"

#include "string_table.h"

#include "platform/com/wide_text.h"

#include <algorithm>
#include <string_view>

namespace pelorinpr {
namespace {

std::string Text(com::LPCOLESTR text) { return text != nullptr ? com::Utf8FromWide(std::u16string_view(text)) : ""; }

std::string Shape(const PickedShape& pick) {
    // Type "Shape" with name "Door" gives "Shape 'Door'"; without a name, just "Shape".
    return pick.name.empty() ? pick.typeName : pick.typeName + " '" + pick.name + "'";
}

std::string InPath(const PickedShape& pick) { return pick.path.empty() ? "" : " (" + pick.path + ")"; }

}  // namespace

com::HRESULT CPickSink::QueryInterface(com::REFIID iid, void** object) {
    if (object == nullptr) return com::E_POINTER;
    *object = nullptr;
    // The result is already null here, so a refused caller is left with no stale pointer.
    if (iid != com::IID_IUnknown && iid != player::IX3DPickSink::kIid) return com::E_NOINTERFACE;
    *object = static_cast<player::IX3DPickSink*>(this);
    AddRef();
    return com::S_OK;
}

com::ULONG CPickSink::Release() {
    // The count is copied because the member cannot be read after delete this.
    const com::ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
}

com::HRESULT CPickSink::OnPick(com::LPCOLESTR typeName, com::LPCOLESTR name, com::LPCOLESTR path,
                               com::LPCOLESTR file, com::LONG line, com::LONG column) {
    if (m_receiver) {
        // Negative positions become 0: line -1 is passed on as 0.
        m_receiver({Text(typeName), Text(name), Text(path), Text(file), std::max<com::LONG>(line, 0),
                    std::max<com::LONG>(column, 0)});
    }
    return com::S_OK;
}

std::string PickStatusText(const PickedShape& pick) {
    if (pick.typeName.empty()) return kStatusPickedNothing;
    if (pick.file.empty()) return Shape(pick) + InPath(pick) + kStatusPickedNowhere;
    return Shape(pick) + " at " + pick.file + ":" + std::to_string(pick.line) + InPath(pick);
}

std::string PickRowText(const PickedShape& pick) { return Shape(pick) + InPath(pick); }

}  // namespace pelorinpr
