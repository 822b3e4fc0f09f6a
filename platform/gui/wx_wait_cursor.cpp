/*
 * Ties the wait cursor to wxWidgets' busy cursor, whose begin and end calls nest.
 */
#include "wx_wait_cursor.h"

#include <wx/utils.h>

namespace platform {

void WxWaitCursorHandler::Begin() { wxBeginBusyCursor(); }

void WxWaitCursorHandler::End() { wxEndBusyCursor(); }

}  // namespace platform
