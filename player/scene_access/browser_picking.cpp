/*
 * Hands the host's pick sink to the session and remembers the picking switch there, telling the
 * current page if any.
 */
#include "player_browser.h"

namespace player {

com::HRESULT PlayerBrowser::SetPickSink(IX3DPickSink* sink) {
    m_session->picks->SetSink(sink);
    return com::S_OK;
}

com::HRESULT PlayerBrowser::SetPicking(VARIANT_BOOL on) {
    m_session->picking = on != com::VARIANT_FALSE;
    if (m_session->page) m_session->page->SetPicking(m_session->picking);
    return com::S_OK;
}

}  // namespace player
