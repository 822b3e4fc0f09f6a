/*
 * A reference-counted object that turns the player's wide-text call into a ProblemRow and passes
 * it to the receiver within that same call. Null text becomes empty and negative positions become
 * 0. After Disconnect the receiver is empty, and a problem is dropped with S_OK.
 */
#include "problem_sink.h"

#include "platform/com/wide_text.h"

#include <algorithm>
#include <string_view>

namespace pelorinpr {
namespace {

std::string Text(com::LPCOLESTR text) { return text != nullptr ? com::Utf8FromWide(std::u16string_view(text)) : ""; }

}  // namespace

com::HRESULT CProblemSink::QueryInterface(com::REFIID iid, void** object) {
    if (object == nullptr) return com::E_POINTER;
    *object = nullptr;
    if (iid != com::IID_IUnknown && iid != player::IX3DProblemSink::kIid) return com::E_NOINTERFACE;
    *object = static_cast<player::IX3DProblemSink*>(this);
    AddRef();
    return com::S_OK;
}

com::ULONG CProblemSink::Release() {
    const com::ULONG left = --m_references;
    // The count is kept in left, as the member is gone after the delete.
    if (left == 0) delete this;
    return left;
}

com::HRESULT CProblemSink::OnProblem(com::LONG severity, com::LPCOLESTR file, com::LONG line, com::LONG column,
                                     com::LPCOLESTR text) {
    // Checked before the cast, so the cast gets a value between error and info.
    if (severity < player::kProblemError || severity > player::kProblemInfo) return com::E_INVALIDARG;
    if (m_receiver) {
        m_receiver({static_cast<player::ProblemSeverity>(severity), Text(file), std::max<com::LONG>(line, 0),
                    std::max<com::LONG>(column, 0), Text(text)});
    }
    return com::S_OK;
}

}  // namespace pelorinpr
