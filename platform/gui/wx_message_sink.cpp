/*
 * Shows a message in a modal wxWidgets box, taking text and caption as UTF-8.
 */
#include "wx_message_sink.h"

#include <wx/msgdlg.h>

namespace platform {

void WxMessageSink::Show(const std::string& text) {
    wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(m_caption), wxOK);
}

}  // namespace platform
