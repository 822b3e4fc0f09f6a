#pragma once
// The scene objects' way into the page, and how answers become results:
// a failed call is a failure status with a null out-parameter.

#include "player_session.h"

#include "platform/com/bstr.h"
#include "platform/com/guid.h"

#include <string>
#include <vector>

namespace player {

BridgeResult CallPage(const SessionRef& session, const BridgeCall& call, const std::vector<std::string>& args = {},
                      std::chrono::milliseconds bound = PlayerPage::kCallBound);

com::HRESULT TextResult(const BridgeResult& answer, com::BSTR* out);
com::HRESULT NumberResult(const BridgeResult& answer, double* out);
com::HRESULT StatusResult(const BridgeResult& answer);

// Text from a caller, "" for null.
std::string TextArgument(com::LPCOLESTR text);

// Private interface ids: through them the player recognises its own objects
// when a host hands one back (ReplaceScene, SetNodeValue).
inline constexpr com::IID kOwnSceneIid{0x6C1D3A90, 0x2F4B, 0x4E1A, {0x9B, 0x55, 0x0D, 0x7E, 0x31, 0xC2, 0x48, 0x6A}};
inline constexpr com::IID kOwnNodeIid{0x6C1D3A91, 0x2F4B, 0x4E1A, {0x9B, 0x55, 0x0D, 0x7E, 0x31, 0xC2, 0x48, 0x6A}};

}  // namespace player
