/*
 * Passes the host's problem sink on to the session's `problems`.
 */
#include "player_browser.h"

namespace player {

com::HRESULT PlayerBrowser::SetProblemSink(IX3DProblemSink* sink) {
    m_session->problems->SetSink(sink);
    return com::S_OK;
}

}  // namespace player
