/*
 * Turns the lifetime of a CWaitCursor into Begin and End calls on the installed handler, which is
 * looked up anew for each call.
 */
#include "wait_cursor.h"

namespace platform {
namespace {

WaitCursorHandler* g_handler = nullptr;

}  // namespace

WaitCursorHandler* SetWaitCursorHandler(WaitCursorHandler* handler) {
    WaitCursorHandler* previous = g_handler;
    g_handler = handler;
    return previous;
}

CWaitCursor::CWaitCursor() {
    if (g_handler != nullptr) g_handler->Begin();
}

CWaitCursor::~CWaitCursor() {
    if (g_handler != nullptr) g_handler->End();
}

}  // namespace platform
